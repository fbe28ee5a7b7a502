#pragma once
// The motion effects: hint arrows that bob, buttons that pulse, olives that rock, wheels that
// spin. Each is one tween request sent when the effect starts, so they are one class driven by
// a table of motions, registered under the names scene data and scripts use:
//
//   RightArrowEffect, LeftArrowEffect, UpArrowEffect, DownArrowEffect  bob 0.2 one way and back
//   ArrowEffect      squeezes to x scale 0.98 and back        ScaleBtnEffect  pulses to 1.1
//   ButtonEffect     rocks 5 degrees either side              Rotation        turns slowly, stops
//   Rootate          spins counter-clockwise                  LoopRotate      spins clockwise
//
// Scripts add, find and remove them by name: addMotion(obj, "ButtonEffect").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/tween.h"

namespace eng {
class BehaviourRegistry;
class Object;
}  // namespace eng

namespace shell {

/// How one motion effect moves its object.
struct Motion {
    eng::TweenKind kind = eng::TweenKind::Move;
    /// The request sent at start. For a bob, x and y are the offset (see below).
    eng::Tween tween;
    /// Move only: the tween goes, in world space, to where the object stands at start shifted
    /// by (tween.x, tween.y), with z 0. An object standing at z other than 0 is so pulled to
    /// z 0 on the first run.
    bool bob = false;
    /// Degrees turned about z at start, before the tween (a rock that starts off-centre).
    float startTurn = 0;
};

/// Every motion effect by name, in the order above.
const std::vector<std::pair<std::string, Motion>>& motionEffects();

class MotionEffect : public eng::Script<MotionEffect> {
public:
    MotionEffect() = default;
    MotionEffect(std::string name, const Motion& motion);

    /// The name it was made under ("ButtonEffect").
    const std::string& name() const { return className(); }
    const Motion& motion() const { return m_motion; }

    void Start() override;

private:
    Motion m_motion;
};

/// Adds every motion effect under its name.
void registerMotionEffects(eng::BehaviourRegistry& r);

/// Adds the motion effect of that name to `obj`. Throws std::invalid_argument on a name that is
/// no motion effect (a fault of the calling script, not of data).
MotionEffect& addMotion(eng::Object& obj, std::string_view name);
/// The first motion effect of that name on `obj` that is not being destroyed, or nullptr.
MotionEffect* findMotion(const eng::Object& obj, std::string_view name);
/// As findMotion, but throws eng::MissingObject "Object (name)", like behaviourOf.
MotionEffect& motionOf(eng::Object& obj, std::string_view name);
/// Removes the first motion effect of that name at the end of the frame; none is fine.
void removeMotion(eng::Object& obj, std::string_view name);

}  // namespace shell
