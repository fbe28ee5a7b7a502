#pragma once
// The sound backend interface. Sound sources call it; the World owns one backend.
//
// The backend is the one owner of whether the game's sound is heard. Each reason to be silent
// is kept apart and set or cleared only by its own owner: the player's sound switch, the app
// in the background, the grown-ups' music choice. What plays while a reason holds keeps its
// place and is heard again once no reason is left.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class SoundSource;
class Trace;

/// Why the game is silent. `Switch` and `Background` silence everything; `Music` only the music.
enum class Silence : unsigned { Switch = 1, Background = 2, Music = 4 };

class Audio {
public:
    virtual ~Audio() = default;
    /// Starts the source's clip from its beginning, also when it is already playing.
    virtual void play(SoundSource& source) = 0;
    virtual void stop(SoundSource& source) = 0;
    virtual bool isPlaying(const SoundSource& source) const = 0;
    /// Plays a clip once, not tied to a source (the button's sounds).
    virtual void playClip(const std::string& clip) = 0;
    /// The source is going away: release whatever plays it.
    virtual void forget(SoundSource& source) = 0;

    /// Scales every sound but the voices (music, loops, effects), 0..1: they dip under a voice.
    virtual void setDuckGain(float /*gain*/) {}
    /// Fades the source out over `seconds`; a source forgotten while it fades fades to its end.
    virtual void fadeOut(SoundSource& source, float /*seconds*/) { stop(source); }

    /// Sets or clears one reason to be silent. May be called from any thread (the app's
    /// background events arrive on their own).
    void setSilenced(Silence why, bool on);
    /// The game's sound output is on: neither the switch nor the background holds it.
    bool outputOn() const { return outputOn(m_silence.load()); }
    /// The music is heard: the output is on and the music is not silenced on its own.
    bool musicOn() const { return musicOn(m_silence.load()); }
    /// Writes one `audio on` / `audio off` line for each turn of the output since the last
    /// call, oldest first. Main thread only; the World calls it every frame.
    void reportChanges(Trace& trace);

protected:
    /// Makes the backend heard or not: `sound` for everything, `music` for the music.
    virtual void applySilence(bool /*sound*/, bool /*music*/) {}

private:
    static bool outputOn(unsigned s) {
        return (s & (static_cast<unsigned>(Silence::Switch) | static_cast<unsigned>(Silence::Background))) == 0;
    }
    static bool musicOn(unsigned s) { return outputOn(s) && (s & static_cast<unsigned>(Silence::Music)) == 0; }

    std::atomic<unsigned> m_silence{0};
    std::mutex m_lock;  // one change at a time, and the turns waiting to be written
    std::vector<bool> m_turns;  // the output turned on (true) or off, not yet written
};

/// Plays nothing; headless runs and tests use it. Remembers what "plays" so that scripts that
/// ask see a plausible answer.
class SilentAudio : public Audio {
public:
    void play(SoundSource&) override {}
    void stop(SoundSource&) override {}
    bool isPlaying(const SoundSource&) const override { return false; }
    void playClip(const std::string&) override {}
    void forget(SoundSource&) override {}
};

}  // namespace eng
