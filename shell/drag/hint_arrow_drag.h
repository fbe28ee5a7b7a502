#pragma once

#include "shell/drag/returning_drag.h"

namespace shell {

/// The drag of olives, baskets, leaves and bottles: shows the hint arrow "Arrow" while the
/// object is held (the arrow already points at where it goes) and hides it when it is let go.
/// leaves_Drag and washing_drag are this same drag under two names, because the triggers that
/// take an object over remove the behaviour by its class.
template <class T>
class HintArrowDrag : public ReturningDrag<T> {
public:
    void pressStep() {
        this->play("touch");
        showSprite(this->find("Arrow"));
        this->grab();
        this->lift();
        this->notifyDown();
    }

    void releaseStep() {
        this->play("click");
        hideSprite(this->find("Arrow"));
        this->letGo();
        this->springBack();
        this->putDown();
        this->notifyUp();
    }
};

}  // namespace shell
