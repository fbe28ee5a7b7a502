#pragma once
// The drag algorithm shared by the five drag behaviours. A drag behaviour never decides
// whether a drag succeeded: a trigger that accepts the object takes it over by removing the
// behaviour while the object is still held, and the engine then calls no release step for
// that press (no sound, no spring-back, no notification).
//
// The press and release steps differ per behaviour and are written out in each class, in
// order, from the pieces below; the drag step is the same for all five.

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "shell/drag/notification.h"

namespace shell {

/// What every drag behaviour is besides its own class: the guide asks an object for one to
/// know that the object can be dragged now.
class Draggable {
public:
    virtual ~Draggable() = default;
};

template <class T>
class DragCore : public eng::Script<T>, public Draggable {
public:
    /// Called at the end of every press.
    Notification ActionDownEvent;
    /// Called at the end of every drag step.
    Notification ActionMoveEvent;
    /// Called at the end of every release.
    Notification ActionUpEvent;

    /// Every frame while held: the object follows the pointer, keeping the point where it was
    /// grabbed under the finger, at world z 0.
    void OnMouseDrag() override {
        eng::Vec3 at = pointerWorld() + offset;
        this->object().setPosition({at.x, at.y, 0});
        ActionMoveEvent.notify();
    }

protected:
    /// The common press: remembers where the object sits relative to the pointer.
    void grab() { offset = this->object().position() - pointerWorld(); }
    /// The common release: the system pointer shows again (it matters only with a mouse).
    void letGo() { this->world().platform().setCursorVisible(true); }
    void notifyDown() { ActionDownEvent.notify(); }
    void notifyUp() { ActionUpEvent.notify(); }

private:
    eng::Vec3 pointerWorld() const {
        eng::World& w = this->world();
        return w.screenToWorld(w.input().pointer(), screenPoint.z);
    }

    /// Never assigned: its z, 0, is the depth at which the pointer is turned into a world point.
    eng::Vec3 screenPoint;
    /// Object's world position minus the pointer's world point, at the press; its z is unused.
    eng::Vec3 offset;
};

}  // namespace shell
