#include "shell/effects/scroll_script.h"

#include "engine/core/object.h"

namespace shell {

void ScrollScript::fields(eng::Fields<ScrollScript>& f) {
    f.add("speed", &ScrollScript::speed).add("direction", &ScrollScript::direction);
}

void ScrollScript::Update() {
    eng::Vec3 step{speed.x * direction.x * deltaTime(), speed.y * direction.y * deltaTime(), 0};
    // Along the object's own axes: its world turn, without its scale.
    eng::Affine turn = eng::Affine::trs({}, object().eulerAngles(), {1, 1, 1});
    object().setPosition(object().position() + turn.applyLinear(step));
}

}  // namespace shell
