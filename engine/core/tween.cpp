/*
 * Animates the position, rotation or scale of objects over game time. A request, built in code or
 * by hash(), is queued by add(); advance() then counts down its delay, lets begin() read the start
 * and fix the end and duration, and sets an eased value each frame until finishRun() ends or
 * repeats the run. Values for objects that carry a body are only stored by apply(), and
 * applyBodies() must run after advance() to set them. Messages sent from advance() may call back
 * into add(), stop() or prune(), so while m_advancing is set m_tweens neither grows nor shrinks.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/core/components.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Frame times summed in float rarely land exactly on a run's end or a delay's end; within
// this much the run counts as finished, so it ends on the frame a player would expect.
constexpr float kSlack = 1e-5f;

// The length test comes first because this form of std::equal reads as many characters from b as a
// has. The casts matter too: tolower is undefined for a negative char.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char l, char r) {
               return std::tolower(static_cast<unsigned char>(l)) == std::tolower(static_cast<unsigned char>(r));
           });
}

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at p = 1/d; the
// next dips to 0.75 at p = 1.5/d, the others to 0.9375 and 0.984375, and the last is back at 1 for
// p = 1. Changing n or d alone opens jumps between the arcs.
float bounce(float p) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) return n * (p - 1.5f / d) * (p - 1.5f / d) + 0.75f;
    if (p < 2.5f / d) return n * (p - 2.25f / d) * (p - 2.25f / d) + 0.9375f;
    return n * (p - 2.625f / d) * (p - 2.625f / d) + 0.984375f;
}

constexpr std::array<std::pair<std::string_view, Ease>, 7> kCurves{{
    {"linear", Ease::Linear},
    {"easeOutQuad", Ease::EaseOutQuad},
    {"easeOutSine", Ease::EaseOutSine},
    {"easeOutExpo", Ease::EaseOutExpo},
    {"easeOutBounce", Ease::EaseOutBounce},
    {"easeInElastic", Ease::EaseInElastic},
    {"easeOutElastic", Ease::EaseOutElastic},
}};

constexpr std::array<std::pair<std::string_view, LoopType>, 3> kLoops{{
    {"none", LoopType::None},
    {"loop", LoopType::Loop},
    {"pingPong", LoopType::PingPong},
}};

// --- Reading key-value requests ---

[[noreturn]] void badValue(std::string_view key, std::string_view wanted) {
    throw std::invalid_argument("tween key '" + std::string(key) + "' wants " + std::string(wanted));
}

// No conversion takes place, so an int given for a double is refused unless the caller handles it,
// as number() does. The reference points into v and lives no longer than it.
template <class T>
const T& valueOf(std::string_view key, const TweenValue& v, std::string_view wanted) {
    if (const T* got = std::get_if<T>(&v)) return *got;
    badValue(key, wanted);
}

float number(std::string_view key, const TweenValue& v) {
    if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return static_cast<float>(valueOf<double>(key, v, "a number"));
}

Ease curveNamed(std::string_view key, const TweenValue& v) {
    const std::string& name = valueOf<std::string>(key, v, "a curve name");
    if (auto e = easeByName(name)) return *e;
    throw std::invalid_argument("tween key '" + std::string(key) + "': no curve named '" + name + "'");
}

LoopType loopNamed(std::string_view key, const TweenValue& v) {
    const std::string& name = valueOf<std::string>(key, v, "none, loop or pingPong");
    for (auto& [n, l] : kLoops)
        if (sameLetters(n, name)) return l;
    throw std::invalid_argument("tween key '" + std::string(key) + "': no loop type named '" + name +
                                "' (none, loop or pingPong)");
}

ObjectId objectOf(std::string_view key, const TweenValue& v) {
    const Object* o = valueOf<const Object*>(key, v, "an object");
    if (!o) badValue(key, "an object, got none");
    // Only the id is kept, so finishRun() can look the object up again and skip the message if it
    // is gone by then.
    return o->id();
}

using Setter = void (*)(Tween&, std::string_view key, const TweenValue&);

const std::array<std::pair<std::string_view, Setter>, 12> kKeys{{
    {"x", [](Tween& t, std::string_view k, const TweenValue& v) { t.x = number(k, v); }},
    {"y", [](Tween& t, std::string_view k, const TweenValue& v) { t.y = number(k, v); }},
    {"z", [](Tween& t, std::string_view k, const TweenValue& v) { t.z = number(k, v); }},
    {"position",
     [](Tween& t, std::string_view k, const TweenValue& v) { t.position = valueOf<Vec3>(k, v, "a vector"); }},
    {"isLocal",
     [](Tween& t, std::string_view k, const TweenValue& v) { t.isLocal = valueOf<bool>(k, v, "true or false"); }},
    {"delay", [](Tween& t, std::string_view k, const TweenValue& v) { t.delay = number(k, v); }},
    {"time", [](Tween& t, std::string_view k, const TweenValue& v) { t.time = number(k, v); }},
    {"speed", [](Tween& t, std::string_view k, const TweenValue& v) { t.speed = number(k, v); }},
    {"easetype", [](Tween& t, std::string_view k, const TweenValue& v) { t.easetype = curveNamed(k, v); }},
    {"looptype", [](Tween& t, std::string_view k, const TweenValue& v) { t.looptype = loopNamed(k, v); }},
    {"oncomplete", [](Tween& t, std::string_view k,
                      const TweenValue& v) { t.oncomplete = valueOf<std::string>(k, v, "an operation name"); }},
    {"oncompletetarget",
     [](Tween& t, std::string_view k, const TweenValue& v) { t.oncompletetarget = objectOf(k, v); }},
}};

// --- Writing values ---

void write(TweenKind kind, bool local, Object& obj, const Vec3& v) {
    switch (kind) {
    case TweenKind::Move:
        local ? obj.setLocalPosition(v) : obj.setPosition(v);
        break;
    case TweenKind::Rotate:
        local ? obj.setLocalEulerAngles(v) : obj.setEulerAngles(v);
        break;
    case TweenKind::Scale:
        obj.setLocalScale(v);
        break;
    }
}

}  // namespace

// Here s is the start, c the change (not the end) and p the progress. With s = 10, c = 4 and p =
// 0.5, EaseOutQuad gives 10 - 4 * 0.5 * -1.5 = 13.
float ease(Ease e, float s, float c, float p) {
    switch (e) {
    case Ease::Linear:
        return s + c * std::max(p, 0.0f);
    case Ease::EaseOutQuad:
        return s - c * p * (p - 2);
    case Ease::EaseOutSine:
        return s + c * std::sin(p * kTwoPi / 4);
    case Ease::EaseOutExpo:
        // At p = 1 this is still c/1024 short of the end; finishRun() closes the gap by setting
        // the end value itself.
        return s + c * (1 - std::exp2(-10 * p));
    case Ease::EaseOutBounce:
        return s + c * bounce(p);
    case Ease::EaseInElastic:
        // The wave does not pass exactly through its ends, so they are pinned.
        if (p <= 0) return s;
        if (p >= 1) return s + c;
        return s - c * std::exp2(10 * (p - 1)) * std::sin((p - 1 - 0.075f) * kTwoPi / 0.3f);
    case Ease::EaseOutElastic:
        if (p <= 0) return s;
        if (p >= 1) return s + c;
        return s + c + c * std::exp2(-10 * p) * std::sin((p - 0.075f) * kTwoPi / 0.3f);
    }
    return s + c * p;
}

namespace {
// easeAxes, worked out in place in the loop that advances every tween.
[[gnu::always_inline]] inline Vec3 eased(Ease e, const Vec3& from, const Vec3& to, float p) {
    // As ease() on each axis, with the curve's own part worked out once.
    Vec3 v;
    switch (e) {
    case Ease::EaseInElastic:
    case Ease::EaseOutElastic: {
        if (p <= 0) return from;
        if (p >= 1) {
            // Written as a sum, not as to[a], because ease() returns s + c here and rounding can
            // make the two differ.
            for (int a = 0; a < 3; ++a) v[a] = from[a] + (to[a] - from[a]);
            return v;
        }
        // Multiplied in the same order as ease() does, so the values are the same to the bit.
        if (e == Ease::EaseInElastic) {
            float decay = std::exp2(10 * (p - 1)), wave = std::sin((p - 1 - 0.075f) * kTwoPi / 0.3f);
            for (int a = 0; a < 3; ++a) {
                float c = to[a] - from[a];
                v[a] = from[a] - c * decay * wave;
            }
        } else {
            float decay = std::exp2(-10 * p), wave = std::sin((p - 0.075f) * kTwoPi / 0.3f);
            for (int a = 0; a < 3; ++a) {
                float c = to[a] - from[a];
                v[a] = from[a] + c + c * decay * wave;
            }
        }
        return v;
    }
    case Ease::EaseOutSine: {
        float f = std::sin(p * kTwoPi / 4);
        for (int a = 0; a < 3; ++a) v[a] = from[a] + (to[a] - from[a]) * f;
        return v;
    }
    case Ease::EaseOutExpo: {
        float f = 1 - std::exp2(-10 * p);
        for (int a = 0; a < 3; ++a) v[a] = from[a] + (to[a] - from[a]) * f;
        return v;
    }
    default:
        for (int a = 0; a < 3; ++a) v[a] = ease(e, from[a], to[a] - from[a], p);
        return v;
    }
}
}  // namespace

Vec3 easeAxes(Ease e, const Vec3& from, const Vec3& to, float p) { return eased(e, from, to, p); }

std::optional<Ease> easeByName(std::string_view name) {
    for (auto& [n, e] : kCurves)
        if (sameLetters(n, name)) return e;
    return std::nullopt;
}

Tween& Tween::onComplete(std::string op, const Object& target) {
    oncomplete = std::move(op);
    oncompletetarget = target.id();
    return *this;
}

// Keys are applied in the order given, so a repeated key keeps its last value. An unknown key or a
// value of the wrong type throws, and no request is returned.
Tween hash(std::initializer_list<std::pair<std::string_view, TweenValue>> pairs) {
    Tween t;
    for (const auto& [key, value] : pairs) {
        auto it = std::find_if(kKeys.begin(), kKeys.end(),
                               [&, &key = key](const auto& k) { return sameLetters(k.first, key); });
        if (it == kKeys.end())
            throw std::invalid_argument("unknown tween key '" + std::string(key) +
                                        "' (x, y, z, position, isLocal, delay, time, speed, easetype, looptype, "
                                        "oncomplete, oncompletetarget)");
        it->second(t, key, value);
    }
    return t;
}

// --- TweenManager ---

void TweenManager::add(Object& target, TweenKind kind, const Tween& request) {
    Running t;
    t.target = target.id();
    t.kind = kind;
    // A copy, so the caller's request may change or go away; begin() compares these copies to spot
    // a repeated request.
    t.request = std::make_unique<const Tween>(request);
    t.delayLeft = std::max(0.0f, request.delay);
    t.curve = request.easetype;
    t.loop = request.looptype;
    // While advance() walks m_tweens, new entries go to m_added: growing the vector would break
    // the references held there.
    t.local = kind != TweenKind::Scale && request.isLocal;
    (m_advancing ? m_added : m_tweens).push_back(std::move(t));
}

// Pausing freezes a delay too, since advance() tests the flag before counting it down. Tweens
// added later are not paused by this.
void TweenManager::pause(const Object& target) {
    for (auto* list : {&m_tweens, &m_added})
        for (Running& t : *list)
            if (t.target == target.id()) t.paused = true;
}

void TweenManager::resume(const Object& target) {
    for (auto* list : {&m_tweens, &m_added})
        for (Running& t : *list)
            if (t.target == target.id()) t.paused = false;
}

void TweenManager::stop(const Object& target) {
    ObjectId id = target.id();
    std::erase_if(m_added, [id](const Running& t) { return t.target == id; });
    if (!m_advancing) {
        std::erase_if(m_tweens, [id](const Running& t) { return t.target == id; });
        return;
    }
    // advance() is walking m_tweens: mark now, erase when it is done.
    for (Running& t : m_tweens)
        if (t.target == id) {
            // Dropping the pending value as well keeps applyBodies() from moving the body after
            // the stop.
            end(t);
            t.bodyPending = false;
        }
}

void TweenManager::advance(float dt) {
    m_advancing = true;
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        Running& t = m_tweens[i];
        if (t.done) continue;
        Object* obj = m_world.get(t.target);
        if (!obj) {
            end(t);
            continue;
        }
        if (t.paused) continue;

        float step = dt;
        if (t.delayLeft > 0) {
            // The part of the frame beyond the delay counts towards the run: with 0.010 left and
            // dt 0.016, delayLeft becomes -0.006 and step 0.006.
            t.delayLeft -= dt;
            if (t.delayLeft > kSlack) continue;
            step = std::max(0.0f, -t.delayLeft);
            t.delayLeft = 0;
        }
        // Starting only now, after the delay, makes the run begin from where the object is at this
        // moment. Repeats skip this and keep from and to.
        if (!t.started && !begin(i, *obj)) continue;

        t.progress = t.duration > 0 ? t.progress + step / t.duration : 1;
        if (t.progress >= 1 - kSlack) {
            finishRun(t, *obj);
            continue;
        }
        // The way back retraces the same curve: at progress 0.25 it shows the value for 0.75.
        float p = t.reversed ? 1 - t.progress : t.progress;
        apply(t, *obj, eased(t.curve, t.from, t.to, p));
    }
    m_advancing = false;
    // The erasing and inserting below change the indexes that m_byTarget holds.
    m_byTargetMade = false;

    // Ended tweens of rigid bodies stay until the physics step has set their last value.
    if (m_anyDone) {
        bool kept = false;
        std::erase_if(m_tweens, [&kept](const Running& t) {
            if (t.done && t.bodyPending) kept = true;
            return t.done && !t.bodyPending;
        });
        m_anyDone = kept;
    }
    if (!m_added.empty()) {
        // Tweens added during the loop get their first step in the next advance().
        m_tweens.insert(m_tweens.end(), std::make_move_iterator(m_added.begin()),
                        std::make_move_iterator(m_added.end()));
        m_added.clear();
    }
}

const std::vector<std::size_t>& TweenManager::tweensOf(ObjectId target) {
    // Made once in a frame that starts tweens (m_tweens keeps its length while advancing), so
    // starting many tweens at once does not compare each with all the others.
    if (!m_byTargetMade) {
        // The key packs index and generation into one number: index 2, generation 3 gives 2 * 2^32
        // + 3. The lookup at the end must build it the same way.
        m_byTarget.clear();
        for (std::size_t i = 0; i < m_tweens.size(); ++i)
            m_byTarget[(std::uint64_t{m_tweens[i].target.index} << 32) | m_tweens[i].target.generation].push_back(i);
        m_byTargetMade = true;
    }
    return m_byTarget[(std::uint64_t{target.index} << 32) | target.generation];
}

// Returns false when the tween is dropped as a repeat, and advance() then leaves it alone.
// Otherwise it replaces a started tween of the same kind on the object, so a move and a scale run
// side by side but two moves do not.
bool TweenManager::begin(std::size_t index, Object& obj) {
    Running& t = m_tweens[index];
    // Tweens still in their first delay have not started and so are no rivals; they compete when
    // their own begin() comes.
    auto rival = [&](const Running& o) {
        return &o != &t && !o.done && o.started && o.target == t.target && o.kind == t.kind;
    };
    const std::vector<std::size_t>& same = tweensOf(t.target);
    // A script that repeats its request every frame must not restart the tween it already has.
    for (std::size_t i : same)
        if (rival(m_tweens[i]) && *m_tweens[i].request == *t.request) {
            end(t);
            return false;
        }
    for (std::size_t i : same)
        if (Running& o = m_tweens[i]; rival(o)) {
            end(o);
            o.bodyPending = false;
        }

    const Tween& r = *t.request;
    t.from = read(t, obj);
    // Axes the request does not name keep their end equal to their start, so they hold still.
    t.to = t.from;
    if (t.kind == TweenKind::Move && r.position) {
        t.to = *r.position;
    } else {
        if (r.x) t.to.x = *r.x;
        if (r.y) t.to.y = *r.y;
        if (r.z) t.to.z = *r.z;
    }
    if (t.kind == TweenKind::Rotate) {
        // Turn the short way round, by one turn at most: the start is read in [0, 360).
        for (int axis = 0; axis < 3; ++axis) {
            // From 350 to 10, d is -340, so the end becomes 370 and the turn is 20 forward;
            // exactly 180 either way is left as it is. A duration worked out from speed below uses
            // this shortened turn.
            float d = t.to[axis] - t.from[axis];
            if (d < -180) t.to[axis] += 360;
            else if (d > 180) t.to[axis] -= 360;
        }
    }
    // A non-positive time or speed finishes on the first frame, as a zero distance does.
    if (r.speed) t.duration = *r.speed > 0 ? (t.to - t.from).length() / *r.speed : 0;
    else t.duration = std::max(0.0f, r.time);
    t.started = true;
    return true;
}

void TweenManager::apply(Running& t, Object& obj, const Vec3& v) {
    if (obj.carries() & Carries::Body) {
        // Only the latest value is kept until applyBodies(), so a second call in a frame replaces
        // the first.
        t.bodyPending = true;
        m_bodyPending = true;
        t.bodyValue = v;
        return;
    }
    write(t.kind, t.local, obj, v);
}

Vec3 TweenManager::read(const Running& t, const Object& obj) const {
    switch (t.kind) {
    case TweenKind::Move:
        return t.local ? obj.localPosition() : obj.position();
    case TweenKind::Rotate:
        return t.local ? obj.localEulerAngles() : obj.eulerAngles();
    case TweenKind::Scale:
        break;
    }
    return obj.localScale();
}

void TweenManager::finishRun(Running& t, Object& obj) {
    apply(t, obj, t.reversed ? t.from : t.to);
    // Time past the end of a run is dropped, not carried into the next one.
    t.progress = 0;
    switch (t.loop) {
    case LoopType::None:
        end(t);
        break;
    case LoopType::Loop:
        apply(t, obj, t.from);
        t.delayLeft = std::max(0.0f, t.request->delay);
        break;
    case LoopType::PingPong:
        // from and to stay put; the flag swaps their roles, here and in advance().
        t.reversed = !t.reversed;
        t.delayLeft = std::max(0.0f, t.request->delay);
        break;
    }

    // Sent at the end of every run, so a looping tween sends it each time round. It comes after
    // the state changes above, so that a stop() from the receiver has the last word.
    if (!t.request->oncomplete || t.request->oncomplete->empty()) return;
    const std::string op = *t.request->oncomplete;
    if (Object* receiver = m_world.get(t.request->oncompletetarget.value_or(t.target)))
        m_world.sendMessage(*receiver, op);
}

void TweenManager::applyBodies() {
    // Done tweens left after advance() are those of bodies, so with no value pending there is
    // nothing to set and nothing to erase.
    if (!m_bodyPending) return;
    m_bodyPending = false;
    for (Running& t : m_tweens) {
        if (!t.bodyPending) continue;
        t.bodyPending = false;
        if (Object* obj = m_world.get(t.target)) write(t.kind, t.local, *obj, t.bodyValue);
    }
    if (!m_advancing) {
        // Every pending flag is clear by now, so no finished tween has a reason to stay.
        std::erase_if(m_tweens, [](const Running& t) { return t.done; });
        m_anyDone = false;
    }
}

void TweenManager::prune() {
    auto gone = [this](const Running& t) { return m_world.get(t.target) == nullptr; };
    std::erase_if(m_added, gone);
    if (!m_advancing) {
        std::erase_if(m_tweens, gone);
        return;
    }
    // As in stop(), entries are only marked during the walk and erased later.
    for (Running& t : m_tweens)
        if (gone(t)) end(t);
}

std::size_t TweenManager::countFor(const Object& target) const {
    std::size_t n = 0;
    for (auto* list : {&m_tweens, &m_added})
        for (const Running& t : *list)
            if (!t.done && t.target == target.id()) ++n;
    return n;
}

// --- What scripts call ---

void moveTo(Object& target, const Tween& request) { target.world().tweens().add(target, TweenKind::Move, request); }
// Only queues the request: the starting angles are read by begin() once the delay is over.
void rotateTo(Object& target, const Tween& request) { target.world().tweens().add(target, TweenKind::Rotate, request); }
void scaleTo(Object& target, const Tween& request) { target.world().tweens().add(target, TweenKind::Scale, request); }
void pauseTweens(Object& target) { target.world().tweens().pause(target); }
void resumeTweens(Object& target) { target.world().tweens().resume(target); }
void stopTweens(Object& target) { target.world().tweens().stop(target); }

}  // namespace eng
