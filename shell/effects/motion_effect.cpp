#include "shell/effects/motion_effect.h"

#include <memory>
#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace shell {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::TweenKind;

namespace {

Motion bobBy(float dx, float dy) {
    return {TweenKind::Move,
            Tween().setX(dx).setY(dy).setTime(0.5f).setEase(Ease::EaseOutSine).setLoop(LoopType::PingPong), true};
}

Motion spin(float z, float degreesPerSecond, LoopType loop, float startTurn = 0) {
    return {TweenKind::Rotate, Tween().setZ(z).setSpeed(degreesPerSecond).setEase(Ease::Linear).setLoop(loop), false,
            startTurn};
}

}  // namespace

const std::vector<std::pair<std::string, Motion>>& motionEffects() {
    static const std::vector<std::pair<std::string, Motion>> table{
        // Hint arrows: 0.5 s each way on easeOutSine, away from where they point.
        {"RightArrowEffect", bobBy(-0.2f, 0)},
        {"LeftArrowEffect", bobBy(0.2f, 0)},
        {"UpArrowEffect", bobBy(0, 0.2f)},
        {"DownArrowEffect", bobBy(0, -0.2f)},
        // The slight squeeze of a hint arrow that points at something, 0.1 scale units a second.
        {"ArrowEffect",
         {TweenKind::Scale, Tween().setX(0.98f).setSpeed(0.1f).setEase(Ease::Linear).setLoop(LoopType::PingPong)}},
        // "Press me": between its own scale and 1.1 with an elastic overshoot, 0.5 s each way.
        {"ScaleBtnEffect",
         {TweenKind::Scale,
          Tween().setX(1.1f).setY(1.1f).setTime(0.5f).setEase(Ease::EaseOutElastic).setLoop(LoopType::PingPong)}},
        // An olive wobbling until it is picked: from +5 to -5 degrees and back, 45 degrees a second.
        {"ButtonEffect", spin(-5, 45, LoopType::PingPong, 5)},
        // Truck wheels, 200 degrees a second without end. The requests for +-1080 degrees turn
        // to +-720 by the short-way rule of rotate-to, so each cycle runs two full turns and
        // the next starts where a whole turn looks the same.
        {"Rootate", spin(1080, 200, LoopType::Loop)},
        {"LoopRotate", spin(-1080, 200, LoopType::Loop)},
        // Slowly clockwise at 20 degrees a second toward -15000 degrees (from 0 that is 14645
        // degrees, about 12 minutes), then it stops.
        {"Rotation", spin(-15000, 20, LoopType::None, 5)},
    };
    return table;
}

MotionEffect::MotionEffect(std::string name, const Motion& motion) : m_motion(motion) { setClassName(std::move(name)); }

void MotionEffect::Start() {
    eng::Object& obj = object();
    if (m_motion.startTurn != 0) obj.rotate({0, 0, m_motion.startTurn});
    Tween request = m_motion.tween;
    if (m_motion.bob) {
        eng::Vec3 p = obj.position();
        request.x.reset();
        request.y.reset();
        request.setPosition({p.x + m_motion.tween.x.value_or(0), p.y + m_motion.tween.y.value_or(0), 0});
    }
    switch (m_motion.kind) {
    case TweenKind::Move:
        eng::moveTo(obj, request);
        break;
    case TweenKind::Rotate:
        eng::rotateTo(obj, request);
        break;
    case TweenKind::Scale:
        eng::scaleTo(obj, request);
        break;
    }
}

void registerMotionEffects(eng::BehaviourRegistry& r) {
    for (const auto& [name, motion] : motionEffects())
        r.add<MotionEffect>(name,
                            [name = name, motion = motion] { return std::make_unique<MotionEffect>(name, motion); });
}

MotionEffect& addMotion(eng::Object& obj, std::string_view name) {
    for (const auto& [known, motion] : motionEffects())
        if (known == name)
            return static_cast<MotionEffect&>(obj.addBehaviour(std::make_unique<MotionEffect>(known, motion)));
    throw std::invalid_argument("no motion effect " + std::string(name));
}

MotionEffect* findMotion(const eng::Object& obj, std::string_view name) {
    for (const auto& b : obj.behaviours())
        if (auto* m = dynamic_cast<MotionEffect*>(b.get()); m && m->name() == name && !obj.isDoomed(*m)) return m;
    return nullptr;
}

MotionEffect& motionOf(eng::Object& obj, std::string_view name) {
    if (MotionEffect* m = findMotion(obj, name)) return *m;
    throw eng::MissingObject(obj.name() + " (" + std::string(name) + ")");
}

void removeMotion(eng::Object& obj, std::string_view name) {
    if (MotionEffect* m = findMotion(obj, name)) obj.destroyBehaviour(*m);
}

}  // namespace shell
