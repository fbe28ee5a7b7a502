#pragma once
// Something to touch while the game works: a prop (the sun, a cloud, the mole) answers a tap
// with a short movement and its own sound. It is no step: it calls no operation of any script,
// and it keeps still while the object is a step's own control (its button enabled), so that the
// step's answer is the only one.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace shell {

class TapReaction final : public eng::Script<TapReaction> {
public:
    /// "hop" (up and back), "puff" (swells and settles), "wiggle" (rocks side to side) or
    /// "spin" (one turn).
    std::string kind = "puff";
    /// Seconds one answer lasts; a tap while it plays is let be.
    float seconds = 0.6f;

    static void fields(eng::Fields<TapReaction>& f);

    void OnMouseDown() override;
    void Update() override;
    void OnDisable() override { settle(); }

    bool playing() const { return m_time >= 0; }

private:
    void settle();

    float m_time = -1;  ///< seconds into the answer, -1 when still
    eng::Vec3 m_position, m_turn, m_scale{1, 1, 1};
};

}  // namespace shell
