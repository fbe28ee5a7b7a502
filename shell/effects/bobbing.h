#pragma once
// The bobbing that the four hint-arrow effects share.

namespace eng {
class Object;
}

namespace shell {

/// Moves the object, in world space, from where it stands now to that place shifted by
/// (dx, dy) with z 0, and back, 0.5 s each way on easeOutSine, without end. An object
/// standing at z other than 0 is so pulled to z 0 on the first run.
void bob(eng::Object& obj, float dx, float dy);

}  // namespace shell
