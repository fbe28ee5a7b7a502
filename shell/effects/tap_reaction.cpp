/*
 * Answers a tap with a short movement and then restores the pose. A press records the local pose
 * and sets m_time to 0, which lets Update run; each frame is computed from that recorded pose, so
 * nothing accumulates, and settle ends the answer at full time or on disabling.
 */
#include "shell/effects/tap_reaction.h"

#include <cmath>

#include "engine/core/button.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace shell {

namespace {
constexpr float kPi = 3.14159265f;
}

void TapReaction::fields(eng::Fields<TapReaction>& f) {
    f.add("kind", &TapReaction::kind).add("seconds", &TapReaction::seconds, {0.05, 10});
}

void TapReaction::OnMouseDown() {
    if (playing()) return;
    eng::Object& o = object();
    if (auto* b = o.behaviour<eng::Button>(); b && b->enabled()) return;  // the step's own control now
    m_time = 0;
    m_position = o.localPosition();
    m_turn = o.localEulerAngles();
    m_scale = o.localScale();
    if (auto* s = o.get<eng::SoundSource>()) s->play();
}

void TapReaction::Update() {
    if (!playing()) return;
    m_time += deltaTime();
    float p = std::min(1.0f, m_time / std::max(0.05f, seconds));
    float arc = std::sin(p * kPi);  // 0 -> 1 -> 0
    eng::Object& o = object();
    if (kind == "hop") {
        o.setLocalPosition({m_position.x, m_position.y + 0.3f * arc, m_position.z});
    } else if (kind == "wiggle") {
        // Two full swings that fade out: at p = 0.125 the turn is 12 * 1 * 0.875 = 10.5 degrees.
        o.setLocalEulerAngles({m_turn.x, m_turn.y, m_turn.z + 12 * std::sin(p * 4 * kPi) * (1 - p)});
    } else if (kind == "spin") {
        // The halves meet at 0.5; p = 0.25 gives 0.125, a 45 degree turn.
        float eased = p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
        o.setLocalEulerAngles({m_turn.x, m_turn.y, m_turn.z + 360 * eased});
    } else {  // puff
        float grow = 1 + 0.18f * arc;
        o.setLocalScale({m_scale.x * grow, m_scale.y * grow, m_scale.z});
    }
    if (p >= 1) settle();
}

// Without the guard, disabling an idle object would write back a stale or default pose.
void TapReaction::settle() {
    if (!playing()) return;
    // Only what this answer moved goes back: a tween may be moving the rest.
    eng::Object& o = object();
    if (kind == "hop") o.setLocalPosition(m_position);
    else if (kind == "wiggle" || kind == "spin") o.setLocalEulerAngles(m_turn);
    else o.setLocalScale(m_scale);
    m_time = -1;
}

}  // namespace shell
