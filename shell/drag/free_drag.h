#pragma once

#include "shell/drag/drag_core.h"

namespace shell {

/// A plain drag: no sounds, no arrows, no lift; the object stays where it is let go, at
/// world z 0. Drag and DragMixIngredients are this drag under two names.
template <class T>
class FreeDrag : public DragCore<T> {
public:
    void pressStep() {
        this->grab();
        this->notifyDown();
    }

    void releaseStep() {
        this->letGo();
        this->notifyUp();
    }
};

}  // namespace shell
