#pragma once
// One voice at a time. A sound source marked `voice` (praise, the level start, a step's
// instruction) does not start when it is played but is handed to the World's VoiceQueue: it
// speaks at once when no other line is speaking, otherwise it waits its turn, in order. While a
// line speaks, every other sound (music, loops, machines, effects) dips well under it and comes
// back smoothly after. The queue knows when a line ends from the clip's length
// (SoundSource::seconds), so the order holds also where no sound device plays anything.
//
// A line stopped while it speaks, or taken away with its scene, fades out quickly (trace
// `hush NAME`), and the next line starts only once the fade is over: two lines never overlap.
// A praise line (SoundSource::praise) that comes while another praise waits, or less than
// kPraiseSpacing after the last praise began, is left out: one spoken praise per burst.

#include <deque>
#include <string>

#include "engine/core/object_id.h"

namespace eng {

class SoundSource;
class World;

class VoiceQueue {
public:
    /// Gain of every sound but the voices while a voice speaks (-20 dB): down at once
    /// when a line starts, so its first word is clear, and back smoothly over 0.8 s after it
    /// (gain per second).
    static constexpr float kDuckedGain = 0.1f;
    static constexpr float kUnduckSpeed = 1.1f;
    /// Quiet between two lines, seconds.
    static constexpr double kGap = 0.12;
    /// Seconds a line cut short takes to fade out.
    static constexpr double kFadeSeconds = 0.1;
    /// Seconds from the start of one spoken praise within which another is left out.
    static constexpr double kPraiseSpacing = 2.0;

    explicit VoiceQueue(World& world) : m_world(world) {}
    VoiceQueue(const VoiceQueue&) = delete;
    VoiceQueue& operator=(const VoiceQueue&) = delete;

    /// Speaks the line now when the voice is free, else queues it behind the others; a praise
    /// too soon after the last one is left out.
    void say(SoundSource& line);
    /// Takes the line out of the queue and, if it is speaking, fades it out quickly.
    void cancel(SoundSource& line);
    /// True while the line is queued or speaking.
    bool holds(const SoundSource& line) const;
    /// True while the line waits its turn (not yet speaking).
    bool waiting(const SoundSource& line) const;
    /// True while the line speaks (its fade, if it was cut, included).
    bool speaking(const SoundSource& line) const;
    /// True while a line speaks or waits.
    bool busy() const { return speaking() || !m_waiting.empty(); }
    /// True from the start of a line to its end (or the end of its fade) and the gap after it.
    bool speaking() const;
    /// Starts the next line when the one speaking has ended; moves the gain of the other
    /// sounds. Every frame.
    void advance(float dt);
    /// The gain of every sound but the voices, 0..1.
    float duckGain() const { return m_gain; }

private:
    void start(SoundSource& line);
    bool praiseTooSoon() const;

    World& m_world;
    std::deque<ObjectId> m_waiting;
    ObjectId m_current;
    std::string m_currentName;
    bool m_cut = false;  // the line speaking was cut short and is fading
    double m_endsAt = 0;
    double m_lastPraiseAt = -1e9;
    float m_gain = 1;
};

}  // namespace eng
