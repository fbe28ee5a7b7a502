#pragma once
// One voice at a time. A sound source marked `voice` (praise, the level start, a step's
// instruction) does not start when it is played but is handed to the World's VoiceQueue: it
// speaks at once when no other line is speaking, otherwise it waits its turn, and every line
// that was played is spoken, in order. While a line speaks, the music dips and comes back
// after it. The queue knows when a line ends from the clip's length (SoundSource::seconds),
// so the order holds also where no sound device plays anything.

#include <deque>

#include "engine/core/object_id.h"

namespace eng {

class SoundSource;
class World;

class VoiceQueue {
public:
    /// Music gain while a voice speaks, and how fast it dips and comes back (gain per second).
    static constexpr float kDuckedGain = 0.35f;
    static constexpr float kDuckSpeed = 4.0f, kUnduckSpeed = 1.5f;
    /// Quiet between two lines, seconds.
    static constexpr double kGap = 0.12;

    explicit VoiceQueue(World& world) : m_world(world) {}
    VoiceQueue(const VoiceQueue&) = delete;
    VoiceQueue& operator=(const VoiceQueue&) = delete;

    /// Speaks the line now when the voice is free, else queues it behind the others.
    void say(SoundSource& line);
    /// Takes the line out of the queue and, if it is speaking, stops it.
    void cancel(const SoundSource& line);
    /// True while the line is queued or speaking.
    bool holds(const SoundSource& line) const;
    /// True while the line waits its turn (not yet speaking).
    bool waiting(const SoundSource& line) const;
    /// True while a line speaks or waits.
    bool busy() const { return speaking() || !m_waiting.empty(); }
    bool speaking() const;
    /// Starts the next line when the one speaking has ended; moves the music gain. Every frame.
    void advance(float dt);
    float musicGain() const { return m_gain; }

private:
    void start(SoundSource& line);

    World& m_world;
    std::deque<ObjectId> m_waiting;
    ObjectId m_current;
    double m_endsAt = 0;
    float m_gain = 1;
};

}  // namespace eng
