#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace shell {

/// Lets the child turn its object about its centre with a finger. The object keeps, while
/// dragged, the angle it had to the finger at the press: it never jumps to face the finger.
/// The object needs a collider to be pressed.
class RotateAxis : public eng::Script<RotateAxis> {
public:
    /// Degrees between the pointer, seen from the object's centre, and the object's own x
    /// axis at the press.
    float baseAngle = 0;

    /// Logs "123" and takes `baseAngle`.
    void OnMouseDown() override;
    /// Sets the world rotation to a turn about z of the pointer's angle minus `baseAngle`.
    void OnMouseDrag() override;

private:
    /// Degrees of the pointer as seen from the object's centre on screen, y up.
    float pointerAngle() const;
};

}  // namespace shell
