#pragma once
// The two random blinkers. Both switch their object off for a random 0..1 s, on for a random
// 0..1 s, and again, until the object is deactivated or destroyed; they differ only in what
// "off" means.

#include "engine/core/behaviour.h"

namespace shell {

/// Blinks its sprite by its alpha: hidden, then shown.
class BlinkEffect : public eng::Script<BlinkEffect> {
public:
    /// The last random wait, in seconds.
    float time = 0;

    void Start() override;

private:
    eng::Routine cycle();
};

/// Blinks the object's renderer: off, then on. Unlike BlinkEffect it switches the renderer
/// itself, so it serves any drawing (a mesh-like character as well as a sprite).
class blink : public eng::Script<blink> {
public:
    /// The last random wait, in seconds.
    float time = 0;

    void Start() override;

private:
    eng::Routine cycle();
};

}  // namespace shell
