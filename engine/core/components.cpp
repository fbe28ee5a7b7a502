#include "engine/core/components.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

void SoundSource::play() {
    World& w = object().world();
    w.trace().write("sound", object().name());
    w.audio().play(*this);
}

void SoundSource::stop() { object().world().audio().stop(*this); }

bool SoundSource::isPlaying() const { return object().world().audio().isPlaying(*this); }

void ParticleEffect::play() {
    object().world().trace().write("particle", object().name());
    emitting = true;
    burstPending = params.burst > 0;
    emitTime = 0;
    emitCarry = 0;
}

void ParticleEffect::stop() {
    emitting = false;
    burstPending = false;
}

}  // namespace eng
