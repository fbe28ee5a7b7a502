#pragma once

#include "shell/drag/drag_core.h"
#include "shell/scene/scene_objects.h"

namespace shell {

/// A drag that lifts its object above the others while held (sorting order 50, back to 8 when
/// let go) and puts it back at `Pos` when it is let go anywhere but on a target. Shared by
/// farmingDrag, leaves_Drag and washing_drag; each writes its own press and release steps.
template <class T>
class ReturningDrag : public DragCore<T> {
public:
    /// The object's local position when the behaviour starts; a value from the scene data is
    /// overwritten then. Attaching the behaviour again stores a new one.
    eng::Vec3 Pos;

    static void fields(eng::Fields<T>& f) { f.template add<eng::Vec3>("Pos", &T::Pos); }

    void Start() override { Pos = this->object().localPosition(); }

protected:
    static constexpr int kHeldOrder = 50;
    static constexpr int kRestOrder = 8;

    void play(std::string_view sound) { playSound(this->world(), sound); }
    void lift() { setSortingOrder(this->object(), kHeldOrder); }
    void putDown() { setSortingOrder(this->object(), kRestOrder); }
    void springBack() { this->object().setLocalPosition(Pos); }
};

}  // namespace shell
