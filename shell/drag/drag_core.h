#pragma once
// The drag algorithm shared by the five drag behaviours. A drag behaviour never decides
// whether a drag succeeded: a trigger that accepts the object takes it over by removing the
// behaviour while the object is still held, and the engine then calls no release step for
// that press (no sound, no spring-back, no notification).
//
// The press and release steps differ per behaviour and are written out in each class, in
// order, as `pressStep` and `releaseStep`; the drag step is the same for all five.
//
// Every drag can also be done with two taps, for a child who cannot drag yet. The first touch
// decides: a press that moves more than kTapSlop is a drag; a press released in place is a tap,
// and the object stays lifted (the press step has run: it is raised, its hint arrows show), a
// little bigger and wiggling, until the next press anywhere:
//   - on a drop target (World::isDropTarget) the object flies there along an eased path and
//     arrives exactly as a drag would: a trigger on the way takes it over, and if none does,
//     the release step runs where it lands;
//   - on the object itself: it is grabbed again (moved, a drag; released in place, set back);
//   - anywhere else: the release step runs (it goes back), and the press goes on as usual.

#include <cmath>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/platform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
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
    /// World units a press may move and still be a tap.
    static constexpr float kTapSlop = 0.15f;
    /// How much bigger a lifted object is, and how far (degrees) and how often (per second)
    /// it wiggles.
    static constexpr float kLiftGrow = 1.12f, kWiggleDegrees = 6, kWiggleRate = 2.5f;
    /// Seconds of the flight to a tapped target (eased in and out).
    static constexpr float kFlightTime = 0.45f;

    /// Called at the end of every press.
    Notification ActionDownEvent;
    /// Called at the end of every drag step.
    Notification ActionMoveEvent;
    /// Called at the end of every release.
    Notification ActionUpEvent;

    /// True from the tap that lifts the object until it is sent or set back.
    bool lifted() const { return m_state == State::Lifted; }

    void OnMouseDown() override {
        if (m_state == State::Flying || m_state == State::Lifted) {
            m_ignoredPress = true;  // on its way (or a stale lift): this press is not for it
            return;
        }
        m_state = State::Held;
        m_moved = false;
        m_pressAt = pointerWorld();
        m_pressPosition = this->object().position();
        if (m_regrabbed) grab();
        else self().pressStep();
    }

    /// Every frame while held: the object follows the pointer, keeping the point where it was
    /// grabbed under the finger, at world z 0.
    void OnMouseDrag() override {
        if (m_ignoredPress || m_state != State::Held) return;
        eng::Vec3 p = pointerWorld();
        if (std::hypot(p.x - m_pressAt.x, p.y - m_pressAt.y) > kTapSlop) m_moved = true;
        eng::Vec3 at = p + offset;
        this->object().setPosition({at.x, at.y, 0});
        ActionMoveEvent.notify();
    }

    void OnMouseUp() override {
        if (std::exchange(m_ignoredPress, false) || m_state != State::Held) return;
        bool regrabbed = std::exchange(m_regrabbed, false);
        // A press cancelled (focus lost, the touch taken away) is let go, never a tap that lifts.
        if (!m_moved && !regrabbed && !this->world().pressCancelled()) {
            lift();
            return;
        }
        m_state = State::Resting;
        self().releaseStep();
    }

    void Update() override {
        if (m_state == State::Lifted) wiggle();
        else if (m_state == State::Flying) fly();
    }

    void OnDisable() override {
        if (m_state == State::Lifted) endLiftLook();
        if (m_state == State::Flying) landed();
        this->world().dropClaim(*this);
        m_state = State::Resting;
    }

    bool OnClaimedPress(eng::Vec2 p) override {
        if (m_state != State::Lifted) return false;
        eng::World& w = this->world();
        if (w.hitTest(p) == &this->object()) {  // grabbed again: OnMouseDown follows
            endLiftLook();
            m_state = State::Resting;
            m_regrabbed = true;
            return false;
        }
        if (eng::Object* target = targetAt(p)) {
            sendTo(*target);
            return true;
        }
        endLiftLook();
        m_state = State::Resting;
        self().releaseStep();
        return false;
    }

protected:
    /// The common press: remembers where the object sits relative to the pointer.
    void grab() { offset = this->object().position() - pointerWorld(); }
    /// The common release: the system pointer shows again (it matters only with a mouse).
    void letGo() { this->world().platform().setCursorVisible(true); }
    void notifyDown() { ActionDownEvent.notify(); }
    void notifyUp() { ActionUpEvent.notify(); }

private:
    enum class State { Resting, Held, Lifted, Flying };

    T& self() { return static_cast<T&>(*this); }

    eng::Vec3 pointerWorld() const {
        eng::World& w = this->world();
        return w.screenToWorld(w.input().pointer(), screenPoint.z);
    }

    /// The centre of an object's collider in the world (its position when it has none).
    static eng::Vec3 centreOf(const eng::Object& o) {
        if (auto* c = o.get<eng::Collider>()) return eng::worldBox(o, *c).center;
        return o.position();
    }

    void lift() {
        eng::Object& o = this->object();
        o.setPosition(m_pressPosition);
        m_state = State::Lifted;
        m_liftTime = 0;
        m_baseScale = o.localScale();
        m_baseTurn = o.localEulerAngles();
        eng::pauseTweens(o);  // a wobble or pulse would hide the lift
        this->world().claimNextPress(*this);
    }

    void wiggle() {
        eng::Object& o = this->object();
        m_liftTime += this->deltaTime();
        float grow = 1 + (kLiftGrow - 1) * std::min(1.0f, m_liftTime / 0.15f);
        o.setLocalScale({m_baseScale.x * grow, m_baseScale.y * grow, m_baseScale.z});
        float turn = kWiggleDegrees * std::sin(m_liftTime * kWiggleRate * 2 * 3.14159265f);
        o.setLocalEulerAngles({m_baseTurn.x, m_baseTurn.y, m_baseTurn.z + turn});
    }

    void endLiftLook() {
        eng::Object& o = this->object();
        o.setLocalScale(m_baseScale);
        o.setLocalEulerAngles(m_baseTurn);
        eng::resumeTweens(o);
        this->world().dropClaim(*this);
    }

    /// The drop target whose collider holds the point, nearest centre first; nullptr if none.
    eng::Object* targetAt(eng::Vec2 p) const {
        eng::Object& held = this->object();
        eng::Object* best = nullptr;
        float bestDistance = 0;
        for (eng::Object* o : this->world().objects()) {
            auto* c = o->get<eng::Collider>();
            if (!c || !c->enabled || !o->activeInHierarchy() || inHeld(*o)) continue;
            eng::WorldBox box = eng::worldBox(*o, *c);
            if (!box.containsXY(p) || !eng::World::isDropTarget(held, *o)) continue;
            float d = std::hypot(box.center.x - p.x, box.center.y - p.y);
            if (!best || d < bestDistance) best = o, bestDistance = d;
        }
        return best;
    }

    bool inHeld(const eng::Object& o) const {
        for (const eng::Object* a = &o; a; a = a->parent())
            if (a == &this->object()) return true;
        return false;
    }

    /// The object's collider centre goes to the target's, as a drag from centre to centre.
    void sendTo(eng::Object& target) {
        eng::Object& o = this->object();
        endLiftLook();
        m_flightFrom = o.position();
        m_flightTo = o.position() + (centreOf(target) - centreOf(o));
        m_flightFrom.z = m_flightTo.z = 0;
        m_flightTime = 0;
        m_arrived = false;
        m_state = State::Flying;
        this->world().setTapSent(&o);
    }

    void landed() {
        m_state = State::Resting;
        if (this->world().tapSent() == &this->object()) this->world().setTapSent(nullptr);
    }

    void fly() {
        m_flightTime += this->deltaTime();
        float p = std::min(1.0f, m_flightTime / kFlightTime);
        float e = p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);  // ease in and out
        this->object().setPosition(m_flightFrom + (m_flightTo - m_flightFrom) * e);
        ActionMoveEvent.notify();
        if (p < 1) return;
        // The frame it arrives, the physics sees it there first, as a drag's last move is seen
        // before the release (with long frames a flight is only two or three steps).
        if (!std::exchange(m_arrived, true)) return;
        // No trigger took it on the way: it is let go where it landed, as after a drag.
        landed();
        self().releaseStep();
    }

    /// Never assigned: its z, 0, is the depth at which the pointer is turned into a world point.
    eng::Vec3 screenPoint;
    /// Object's world position minus the pointer's world point, at the press; its z is unused.
    eng::Vec3 offset;

    State m_state = State::Resting;
    bool m_moved = false, m_ignoredPress = false, m_regrabbed = false;
    eng::Vec3 m_pressAt, m_pressPosition, m_baseScale{1, 1, 1}, m_baseTurn;
    eng::Vec3 m_flightFrom, m_flightTo;
    float m_liftTime = 0, m_flightTime = 0;
    bool m_arrived = false;  // the flight has reached its end and the physics has seen it there
};

}  // namespace shell
