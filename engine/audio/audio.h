#pragma once
// The sound backend interface. Sound sources call it; the World owns one backend.

#include <string>

namespace eng {

class SoundSource;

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
    /// The app went to the background (true) or came back (false).
    virtual void pauseAll(bool paused) = 0;
    /// Scales the music's own volume, 0..1: the music dips under a voice. Default: no music.
    virtual void setMusicGain(float /*gain*/) {}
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
    void pauseAll(bool) override {}
};

}  // namespace eng
