#pragma once
// The particle step: ages, moves and retires live particles and emits new ones.
//
// Emission: a burst of `burst` particles when played (again at each repeat of a looping
// effect), plus `rate` per second for `duration` seconds. Each particle starts at the object's
// world position, anywhere in the `area` box around it, and moves in world space from then on,
// so it stays behind when the object moves. Its direction is `angle` (0 = right, 90 = up) turned
// with the object and spread over a cone `spread` degrees wide; lifetime, speed and spin vary by
// up to their spreads either way. Size and colour go from start to end over each particle's
// life; a palette colour, picked per particle, tints it for its whole life.

namespace eng {

class Object;
class ParticleEffect;
class Random;
struct Color;

/// Advances one effect by `dt` seconds.
void stepParticles(Object& owner, ParticleEffect& effect, Random& random, float dt);

/// Size and colour of a particle that is `life` (0..1) through its life.
float particleSize(const ParticleEffect& effect, float life);
Color particleColor(const ParticleEffect& effect, const Color& tint, float life);

}  // namespace eng
