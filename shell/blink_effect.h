#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Blinks its sprite at random: hidden, a random 0..1 s, shown, a random 0..1 s, and again,
/// until the object is deactivated or destroyed.
class BlinkEffect : public eng::Script<BlinkEffect> {
public:
    /// The last random wait, in seconds.
    float time = 0;

    void Start() override;

private:
    eng::Routine cycle();
};

}  // namespace shell
