#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Blinks the object's renderer at random: off, a random 0..1 s, on, a random 0..1 s, and
/// again, until the object is deactivated or destroyed. Unlike BlinkEffect it switches the
/// renderer itself, so it serves any drawing (a mesh-like character as well as a sprite).
class blink : public eng::Script<blink> {
public:
    /// The last random wait, in seconds.
    float time = 0;

    void Start() override;

private:
    eng::Routine cycle();
};

}  // namespace shell
