/*
 * Keeps the reasons for silence as bits, tells the backend when their combined effect changes, and
 * queues output turns under a lock for reportChanges to write.
 */
#include "engine/core/audio.h"

#include "engine/core/trace.h"

namespace eng {

void Audio::setSilenced(Silence why, bool on) {
    std::lock_guard<std::mutex> hold(m_lock);
    unsigned before = m_silence.load();
    unsigned after = on ? before | static_cast<unsigned>(why) : before & ~static_cast<unsigned>(why);
    if (after == before) return;
    m_silence.store(after);
    // Adding Background to Switch (1 to 3) leaves the output off, so no turn is queued.
    if (outputOn(before) != outputOn(after)) m_turns.push_back(outputOn(after));
    if (outputOn(before) != outputOn(after) || musicOn(before) != musicOn(after))
        applySilence(outputOn(after), musicOn(after));
}

void Audio::reportChanges(Trace& trace) {
    std::vector<bool> turns;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        turns.swap(m_turns);
    }
    for (bool on : turns) trace.write("audio", on ? "on" : "off");
}

}  // namespace eng
