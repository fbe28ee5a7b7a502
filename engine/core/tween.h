#pragma once
// The tweening facility: move-to, rotate-to and scale-to requests with easing curves, loops,
// delays and completion messages by operation name. One TweenManager owned by the World
// advances every tween once per frame.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {

class Object;
class World;

enum class Ease { Linear, EaseOutQuad, EaseOutSine, EaseOutExpo, EaseOutBounce, EaseInElastic, EaseOutElastic };
enum class LoopType { None, Loop, PingPong };
enum class TweenKind { Move, Rotate, Scale };

/// Value of the curve at progress p for start s and change c.
float ease(Ease e, float s, float c, float p);
/// ease() on each axis from `from` to `to`, the same values, the curve worked out once.
Vec3 easeAxes(Ease e, const Vec3& from, const Vec3& to, float p);
/// Curve by name, matched without regard to case; nullopt for a name the facility lacks.
std::optional<Ease> easeByName(std::string_view name);

/// One tween request, its defaults written here. The axes, the position, the speed and the
/// completion are optional: an axis not given keeps its value, a speed given takes the place of
/// the time, no completion sends nothing, and no completion target means the tweened object.
/// Two requests are identical when every field is equal (a default given explicitly is the
/// same request as the default left out).
struct Tween {
    std::optional<float> x, y, z;
    std::optional<Vec3> position;
    bool isLocal = false;  // local position or rotation (a scale is always local)
    float delay = 0;  // seconds before the tween starts, and before every further pass
    float time = 1;  // seconds of one pass
    std::optional<float> speed;  // world units per second
    Ease easetype = Ease::EaseOutExpo;
    LoopType looptype = LoopType::None;
    std::optional<std::string> oncomplete;
    std::optional<ObjectId> oncompletetarget;

    Tween& setX(float v) {
        x = v;
        return *this;
    }
    Tween& setY(float v) {
        y = v;
        return *this;
    }
    Tween& setZ(float v) {
        z = v;
        return *this;
    }
    Tween& setPosition(Vec3 v) {
        position = v;
        return *this;
    }
    Tween& local(bool v = true) {
        isLocal = v;
        return *this;
    }
    Tween& setDelay(float v) {
        delay = v;
        return *this;
    }
    Tween& setTime(float v) {
        time = v;
        return *this;
    }
    Tween& setSpeed(float v) {
        speed = v;
        return *this;
    }
    Tween& setEase(Ease e) {
        easetype = e;
        return *this;
    }
    Tween& setLoop(LoopType l) {
        looptype = l;
        return *this;
    }
    Tween& onComplete(std::string op, const Object& target);

    friend bool operator==(const Tween&, const Tween&) = default;
};

/// A value of a key-value request: number, bool, text, vector or object.
using TweenValue = std::variant<double, int, bool, std::string, Vec3, const Object*>;

/// Builds a request from key-value pairs, keys matched without regard to case, as in
/// `hash({{"x", 3}, {"easeType", "linear"}, {"oncomplete", "next"}})`. Throws std::invalid_argument
/// on an unknown key, curve or loop name, or a value of the wrong type.
Tween hash(std::initializer_list<std::pair<std::string_view, TweenValue>> pairs);

class TweenManager {
public:
    explicit TweenManager(World& world) : m_world(world) {}

    void add(Object& target, TweenKind kind, const Tween& request);
    void pause(const Object& target);
    void resume(const Object& target);
    void stop(const Object& target);
    /// Advances every tween by dt; objects with a rigid body are left for `applyBodies`.
    void advance(float dt);
    /// Sets the values tweened on rigid-body objects, from the physics step.
    void applyBodies();
    /// Drops the tweens of objects that no longer exist.
    void prune();
    std::size_t count() const { return m_tweens.size(); }
    std::size_t countFor(const Object& target) const;

private:
    // What a frame reads of a running tween comes first and stays small: every tween is
    // walked every frame. The request itself is read only when a pass starts or ends.
    struct Running {
        ObjectId target;
        TweenKind kind;
        Ease curve = Ease::EaseOutExpo;
        LoopType loop = LoopType::None;
        bool started = false, paused = false, reversed = false, local = false;
        bool bodyPending = false;
        bool done = false;
        float delayLeft = 0, progress = 0, duration = 1;
        Vec3 from, to;
        Vec3 bodyValue;
        std::unique_ptr<const Tween> request;
    };
    bool begin(std::size_t index, Object& obj);
    void end(Running& t) {
        t.done = true;
        m_anyDone = true;
    }
    /// Indices in m_tweens of the tweens of `target`.
    const std::vector<std::size_t>& tweensOf(ObjectId target);
    void apply(Running& t, Object& obj, const Vec3& v);
    Vec3 read(const Running& t, const Object& obj) const;
    void finishRun(Running& t, Object& obj);

    World& m_world;
    std::vector<Running> m_tweens;
    std::vector<Running> m_added;  // requested while advancing; joined afterwards
    bool m_advancing = false;
    bool m_anyDone = false;  // some tween in m_tweens is done
    bool m_bodyPending = false;  // some tween may hold a value for applyBodies
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_byTarget;  // by tweensOf
    bool m_byTargetMade = false;
};

/// The three tween operations scripts call.
void moveTo(Object& target, const Tween& request);
void rotateTo(Object& target, const Tween& request);
void scaleTo(Object& target, const Tween& request);
void pauseTweens(Object& target);
void resumeTweens(Object& target);
void stopTweens(Object& target);

}  // namespace eng
