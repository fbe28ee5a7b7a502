/*
 * Decides which voice line sounds and dips the other sounds meanwhile. Speaking is no stored flag:
 * world time is compared with one end time, which a start sets and a cancel may pull nearer.
 * Waiting lines are kept as object ids and looked up again at their turn, so the per-frame advance
 * can pass over those whose object is gone.
 */
#include "engine/core/voice_queue.h"

#include <algorithm>

#include "engine/core/audio.h"
#include "engine/core/components.h"
#include "engine/core/world.h"

namespace eng {

namespace {

SoundSource* lineOf(World& world, ObjectId id) {
    Object* o = world.get(id);
    return o ? o->get<SoundSource>() : nullptr;
}

}  // namespace

bool VoiceQueue::speaking() const { return m_world.time() < m_endsAt; }

// The current id stays set after a line ends, so the time test must hold too.
bool VoiceQueue::speaking(const SoundSource& line) const { return speaking() && m_current == line.object().id(); }

bool VoiceQueue::holds(const SoundSource& line) const { return speaking(line) || waiting(line); }

bool VoiceQueue::waiting(const SoundSource& line) const {
    return std::find(m_waiting.begin(), m_waiting.end(), line.object().id()) != m_waiting.end();
}

bool VoiceQueue::praiseTooSoon() const {
    if (m_world.time() - m_lastPraiseAt < kPraiseSpacing) return true;
    // The time of the last praise is set only when one starts, so queued praise has to be looked
    // for here.
    for (ObjectId id : m_waiting)
        if (SoundSource* s = lineOf(m_world, id); s && s->praise) return true;
    return false;
}

void VoiceQueue::say(SoundSource& line) {
    if (line.praise && praiseTooSoon()) return;
    // A line may have ended with others still waiting for the next advance; the empty test keeps a
    // newcomer from jumping ahead of them.
    if (!speaking() && m_waiting.empty()) start(line);
    else m_waiting.push_back(line.object().id());
}

void VoiceQueue::cancel(SoundSource& line) {
    ObjectId id = line.object().id();
    std::erase(m_waiting, id);
    // A second cancel during the fade would write another hush and ask for the fade again.
    if (!speaking(line) || m_cut) return;
    // Cut short: a quick fade, and the next line waits for its end.
    m_cut = true;
    // Cut at 10.0, a line due to end at 12.0 ends at 10.22; one due at 10.1 keeps its end.
    m_endsAt = std::min(m_endsAt, m_world.time() + kFadeSeconds + kGap);
    m_world.trace().write("hush", m_currentName);
    m_world.audio().fadeOut(line, static_cast<float>(kFadeSeconds));
}

void VoiceQueue::start(SoundSource& line) {
    m_current = line.object().id();
    m_currentName = line.object().name();
    m_cut = false;
    m_endsAt = m_world.time() + line.seconds + kGap;
    if (line.praise) m_lastPraiseAt = m_world.time();
    if (m_gain != kDuckedGain) m_world.audio().setDuckGain(m_gain = kDuckedGain);
    m_world.trace().write("sound", m_currentName);
    m_world.audio().play(line);
}

void VoiceQueue::advance(float dt) {
    // Loops because a dropped line leaves the voice free; a start moves the end time ahead and
    // stops it.
    while (!speaking() && !m_waiting.empty()) {
        ObjectId next = m_waiting.front();
        m_waiting.pop_front();
        // A line whose object went away with its scene is not spoken any more.
        if (SoundSource* line = lineOf(m_world, next); line && line->object().activeInHierarchy()) start(*line);
    }
    // Everything else dipped when the line started; it comes back smoothly after the last.
    if (!speaking() && m_gain < 1) m_world.audio().setDuckGain(m_gain = std::min(1.0f, m_gain + kUnduckSpeed * dt));
}

}  // namespace eng
