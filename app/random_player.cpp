/*
 * Plays at random as a small state machine stepped once a frame: begin() picks a gesture, its
 * length and its two points, step() turns it into pointer or back events over the following
 * frames, and a rest leads to the next begin(). m_down tells whether a press is still open and
 * must get its release. Every choice draws from the one generator, so adding, dropping or
 * reordering a draw changes all that a given seed plays afterwards.
 */
#include "app/random_player.h"

#include <vector>

#include "app/walkthrough.h"
#include "engine/core/behaviour.h"
#include "engine/core/physics.h"
#include "engine/core/world.h"

namespace app {

namespace {

/// The one press that would end the run instead of playing it.
constexpr const char* kQuitButton = "ExitYes";
/// The parents' corner's close button.
constexpr const char* kCornerClose = "CornerClose";

// The collider's centre is preferred because an object's position need not lie inside the area
// that takes the press.
eng::Vec2 centreOnScreen(eng::World& world, const eng::Object& obj) {
    eng::Vec3 c = obj.position();
    if (auto* col = obj.get<eng::Collider>()) c = eng::worldBox(obj, *col).center;
    return world.worldToScreen(c);
}

// Asks what a press at this point would really hit; comparing the chosen object's name is not
// enough, since a random point or another object's centre can lie over the button.
bool wouldQuit(eng::World& world, eng::Vec2 screen) {
    eng::Vec3 p = world.screenToWorld(screen);
    const eng::Object* hit = world.hitTest({p.x, p.y});
    return hit && hit->name() == kQuitButton;
}

}  // namespace

// With something lifted and a place to send it, half the picks go there, a quarter to a usable
// object and a quarter anywhere. An empty list of candidates falls through to the next way, so
// there is always a point to return.
eng::Vec2 RandomPlayer::somewhere(eng::World& world) {
    const eng::Viewport& v = world.viewport();
    // Something lifted by a tap: half the time the next tap goes where it can be sent.
    if (eng::Behaviour* lifted = world.pressClaimant(); lifted && uniform(0, 1) < 0.5f) {
        std::vector<const eng::Object*> targets;
        for (const eng::Object* o : world.objects())
            if (o != &lifted->object() && tappable(world, o) && eng::World::isDropTarget(lifted->object(), *o))
                targets.push_back(o);
        if (!targets.empty()) {
            std::size_t k = static_cast<std::size_t>(eng::uniformBelow(m_random, targets.size()));
            return centreOnScreen(world, *targets[k]);
        }
    }
    if (uniform(0, 1) < 0.5f) {
        std::vector<const eng::Object*> reachable;
        for (const eng::Object* o : world.objects())
            if (usable(o) && o->name() != kQuitButton) reachable.push_back(o);
        if (!reachable.empty()) {
            std::size_t k = static_cast<std::size_t>(eng::uniformBelow(m_random, reachable.size()));
            return centreOnScreen(world, *reachable[k]);
        }
    }
    return {v.x + uniform(0, v.width), v.y + uniform(0, v.height)};
}

void RandomPlayer::begin(eng::World& world) {
    float pick = uniform(0, 1);
    m_time = 0;
    // The bounds add up: 40% taps, 25% drags, 15% holds, 5% back presses and 15% rests. Both
    // points are drawn whatever the gesture.
    m_gesture = pick < 0.4f    ? Gesture::Tap
                : pick < 0.65f ? Gesture::Drag
                : pick < 0.8f  ? Gesture::Hold
                : pick < 0.85f ? Gesture::Back
                               : Gesture::Rest;
    m_from = somewhere(world);
    m_to = somewhere(world);
    switch (m_gesture) {
    case Gesture::Tap:
        m_length = uniform(0, 0.15f);
        break;
    case Gesture::Drag:
        m_length = uniform(0.1f, 1.2f);
        break;
    case Gesture::Hold:
        m_length = uniform(0.4f, 4);
        break;
    case Gesture::Back:
        m_length = 0;
        break;
    case Gesture::Rest:
        m_length = uniform(0, 1.5f);
        break;
    }
    // The rest keeps the length drawn for the gesture it replaces.
    if (m_gesture != Gesture::Rest && m_gesture != Gesture::Back && wouldQuit(world, m_from)) m_gesture = Gesture::Rest;
    // A long hold may pass the grown-ups' gate; the grown-ups' settings are then closed at once.
    if (const eng::Object* close = resolveName(world, kCornerClose); usable(close)) {
        m_gesture = Gesture::Tap;
        m_from = centreOnScreen(world, *close);
        m_length = 0.05f;
    }
}

void RandomPlayer::step(eng::World& world, float dt) {
    using T = eng::PointerEvent::Type;
    auto& input = world.input();
    input.setBackHeld(false);
    m_time += dt;
    switch (m_gesture) {
    case Gesture::Rest:
        // begin() only prepares; the press goes out on the next step.
        if (m_time >= m_length) begin(world);
        return;
    case Gesture::Back:
        input.setBackHeld(true);
        // A rest of no length, so the next step clears the back press and begins a new gesture.
        m_gesture = Gesture::Rest;
        m_length = 0;
        return;
    case Gesture::Tap:
    case Gesture::Hold:
    case Gesture::Drag:
        break;
    }
    if (!m_down) {
        input.push({T::Down, m_from, 0});
        m_down = true;
        return;
    }
    // The release comes at least one step after the press, even for a length of 0. With a length
    // of 0.1 and dt 0.04, the steps reach 0.04 (down), 0.08 (p = 0.8) and 0.12 (p = 1, up).
    float p = m_length > 0 ? std::min(1.0f, m_time / m_length) : 1.0f;
    eng::Vec2 at = m_from;
    if (m_gesture == Gesture::Drag) at = {m_from.x + (m_to.x - m_from.x) * p, m_from.y + (m_to.y - m_from.y) * p};
    if (p < 1) {
        if (m_gesture == Gesture::Drag) input.push({T::Move, at, 0});
        return;
    }
    input.push({T::Up, at, 0});
    m_down = false;
    m_gesture = Gesture::Rest;
    m_time = 0;
    m_length = uniform(0, 0.5f);
}

void RandomPlayer::letGo(eng::World& world) {
    world.input().setBackHeld(false);
    // Released where the pointer is now, as a drag may be only part of the way to m_to.
    if (m_down) world.input().push({eng::PointerEvent::Type::Up, world.input().pointer(), 0});
    m_down = false;
    m_gesture = Gesture::Rest;
}

}  // namespace app
