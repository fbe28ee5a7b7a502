#include "shell/effects/rotate_axis.h"

#include <cmath>

#include "engine/core/world.h"

namespace shell {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

float RotateAxis::pointerAngle() const {
    eng::Vec2 centre = world().worldToScreen(object().position());
    eng::Vec2 pointer = world().input().pointer();
    // Screen pixels grow downwards; the angles are taken with y up, as the world's are.
    float dx = pointer.x - centre.x;
    float dy = centre.y - pointer.y;
    return std::atan2(dy, dx) * kRadToDeg;
}

void RotateAxis::OnMouseDown() {
    log("123");
    eng::Vec3 axis = object().localToWorld().applyLinear({1, 0, 0});
    baseAngle = pointerAngle() - std::atan2(axis.y, axis.x) * kRadToDeg;
}

void RotateAxis::OnMouseDrag() { object().setEulerAngles({0, 0, pointerAngle() - baseAngle}); }

}  // namespace shell
