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

bool VoiceQueue::speaking() const { return m_world.get(m_current) && m_world.time() < m_endsAt; }

bool VoiceQueue::holds(const SoundSource& line) const {
    ObjectId id = line.object().id();
    if (speaking() && m_current == id) return true;
    return std::find(m_waiting.begin(), m_waiting.end(), id) != m_waiting.end();
}

bool VoiceQueue::waiting(const SoundSource& line) const {
    return std::find(m_waiting.begin(), m_waiting.end(), line.object().id()) != m_waiting.end();
}

void VoiceQueue::say(SoundSource& line) {
    if (!speaking() && m_waiting.empty()) start(line);
    else m_waiting.push_back(line.object().id());
}

void VoiceQueue::cancel(const SoundSource& line) {
    ObjectId id = line.object().id();
    std::erase(m_waiting, id);
    if (m_current == id) m_current = {}, m_endsAt = 0;
}

void VoiceQueue::start(SoundSource& line) {
    m_current = line.object().id();
    m_endsAt = m_world.time() + line.seconds + kGap;
    m_world.trace().write("sound", line.object().name());
    m_world.audio().play(line);
}

void VoiceQueue::advance(float dt) {
    while (!speaking() && !m_waiting.empty()) {
        ObjectId next = m_waiting.front();
        m_waiting.pop_front();
        // A line whose object went away with its scene is not spoken any more.
        if (SoundSource* line = lineOf(m_world, next); line && line->object().activeInHierarchy()) start(*line);
    }
    float target = speaking() ? kDuckedGain : 1.0f;
    float before = m_gain;
    if (m_gain > target) m_gain = std::max(target, m_gain - kDuckSpeed * dt);
    else m_gain = std::min(target, m_gain + kUnduckSpeed * dt);
    if (m_gain != before) m_world.audio().setMusicGain(m_gain);
}

}  // namespace eng
