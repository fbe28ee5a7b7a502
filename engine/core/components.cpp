/*
 * Starts and stops sounds and particle effects, and names the clips of spoken lines. A sound with
 * `voice` set goes through the World's voice queue, others straight to its audio; the particle
 * calls leave flags and counters for a later step.
 */
#include "engine/core/components.h"

#include "engine/core/audio.h"
#include "engine/core/object.h"
#include "engine/core/voice_queue.h"
#include "engine/core/world.h"

namespace eng {

void SoundSource::play() {
    World& w = object().world();
    if (voice) {
        w.voices().say(*this);  // writes the trace line when it really starts
        return;
    }
    w.trace().write("sound", object().name());
    w.audio().play(*this);
}

void SoundSource::stop() {
    World& w = object().world();
    if (voice) w.voices().cancel(*this);  // fades it out if it speaks
    else w.audio().stop(*this);
}

bool SoundSource::isPlaying() const {
    World& w = object().world();
    // A voice line the queue holds counts as playing even while the audio reports nothing for it.
    return (voice && w.voices().holds(*this)) || w.audio().isPlaying(*this);
}

std::string Prompt::clipOf(std::string_view say) {
    std::string words;
    bool gap = false;
    for (char c : say) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a'), letter = true;
        if (c == '\'') continue;  // "let's" -> "lets"
        if (!letter) {
            // The gap is written only before the next letter, so punctuation at either end leaves
            // no dash and a run gives one: "Go -- 2 it!" -> "go-2-it".
            gap = !words.empty();
            continue;
        }
        if (gap) words += '-';
        gap = false;
        words += c;
    }
    return "say/" + words + ".ogg";
}

void ParticleEffect::play() {
    object().world().trace().write("particle", object().name());
    emitting = true;
    burstPending = params.burst > 0;
    emitTime = 0;
    emitCarry = 0;
}

// Particles already out stay in the list, so isPlaying() holds until they are gone.
void ParticleEffect::stop() {
    emitting = false;
    burstPending = false;
}

}  // namespace eng
