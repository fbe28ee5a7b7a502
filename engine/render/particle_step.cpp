/*
 * Moves an effect's live particles on, drops the expired ones, then adds new ones from a pending
 * burst and from the steady rate. The effect carries its state between steps: the emission clock,
 * the fraction of a particle still owed and the burst flag.
 */
#include "engine/render/particle_step.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace eng {

namespace {

// A runaway rate in data must not eat the frame or the memory.
constexpr std::size_t kMaxParticles = 4000;

// Velocity changes before position, so the new speed already counts in this step: from rest,
// gravity 10 and dt 0.1 give a velocity of -1 and a move of -0.1.
void age(ParticleEffect::Particle& p, float gravity, float dt) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
}

float around(Random& random, float base, float spread) {
    return spread > 0 ? base + random.range(-spread, spread) : base;
}

// A dt of 0 marks a burst, whose particles all start at age 0. Otherwise they are aged by evenly
// spaced parts of dt: two over 0.1 s start 0.075 and 0.025 s old. Those that do not fit under the
// cap are dropped, not owed to a later step.
void emit(Object& owner, ParticleEffect& effect, Random& random, int count, float dt) {
    const auto& p = effect.params;
    Affine toWorld = owner.localToWorld();
    Vec3 right = toWorld.applyLinear({1, 0, 0});
    float turn = std::atan2(right.y, right.x) / kDegToRad;
    for (int i = 0; i < count && effect.particles.size() < kMaxParticles; ++i) {
        ParticleEffect::Particle speck;
        speck.position =
            toWorld.t + Vec3{random.range(-0.5f, 0.5f) * p.area.x, random.range(-0.5f, 0.5f) * p.area.y, 0};
        float dir = (p.angle + turn + random.range(-0.5f, 0.5f) * p.spread) * kDegToRad;
        float speed = std::max(0.0f, around(random, p.speed, p.speedSpread));
        speck.velocity = {std::cos(dir) * speed, std::sin(dir) * speed, 0};
        // The floor keeps the lifetime above zero when the spread is larger than the base.
        speck.lifetime = std::max(0.01f, around(random, p.lifetime, p.lifetimeSpread));
        speck.spin = around(random, p.spin, p.spinSpread);
        speck.rotation = speck.spin != 0 ? random.range(0.0f, 360.0f) : 0;
        speck.tint = p.palette.empty()
                         ? Color{}
                         : p.palette[static_cast<std::size_t>(random.range(0, static_cast<int>(p.palette.size())))];
        // Particles of a steady stream are spread over the frame they were born in.
        if (dt > 0) age(speck, p.gravity, dt * (static_cast<float>(count - i) - 0.5f) / static_cast<float>(count));
        effect.particles.push_back(speck);
    }
}

}  // namespace

float particleSize(const ParticleEffect& effect, float life) {
    return effect.params.sizeStart + (effect.params.sizeEnd - effect.params.sizeStart) * life;
}

Color particleColor(const ParticleEffect& effect, const Color& tint, float life) {
    const Color& a = effect.params.colorStart;
    const Color& b = effect.params.colorEnd;
    auto mix = [life](float x, float y) { return x + (y - x) * life; };
    return {mix(a.r, b.r) * tint.r, mix(a.g, b.g) * tint.g, mix(a.b, b.b) * tint.b, mix(a.a, b.a) * tint.a};
}

void stepParticles(Object& owner, ParticleEffect& effect, Random& random, float dt) {
    const auto& p = effect.params;
    // Ageing comes before emission, so that new particles are not moved a second time in the step
    // they are born in.
    for (auto& speck : effect.particles) age(speck, p.gravity, dt);
    std::erase_if(effect.particles, [](const ParticleEffect::Particle& speck) { return speck.age >= speck.lifetime; });

    if (effect.burstPending) {
        effect.burstPending = false;
        emit(owner, effect, random, p.burst, 0);
    }
    // Particles already alive still age and expire above once emission has ended.
    if (!effect.emitting) return;

    // Continuous emission over the share of this frame that lies inside the duration.
    float duration = std::max(0.0f, p.duration);
    // With a duration of 1, a clock at 0.95 and dt 0.1, a single run emits for only the last 0.05
    // s.
    float inside = p.loop ? dt : std::clamp(duration - effect.emitTime, 0.0f, dt);
    if (p.rate > 0 && inside > 0) {
        // The fraction is kept for later: 30 per second at 1/60 s adds 0.5 a step, so one particle
        // comes out every second step.
        effect.emitCarry += p.rate * inside;
        int count = static_cast<int>(effect.emitCarry);
        effect.emitCarry -= static_cast<float>(count);
        emit(owner, effect, random, count, inside);
    }
    effect.emitTime += dt;
    if (effect.emitTime < duration) return;
    // The remainder keeps the loop's timing: 1.05 of a duration of 1 goes on from 0.05. A step
    // spanning several durations still gives one burst. A zero duration ends emission even when
    // looping, which also keeps fmod from dividing by zero.
    if (p.loop && duration > 0) {
        effect.emitTime = std::fmod(effect.emitTime, duration);
        if (p.burst > 0) emit(owner, effect, random, p.burst, 0);
    } else {
        effect.emitting = false;
    }
}

}  // namespace eng
