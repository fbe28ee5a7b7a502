#pragma once
// Sound over SDL_mixer. Clips are files under one sounds folder, decoded on first use and kept.
// Each sound source owns one mixer channel from its first play until it is forgotten, so
// playing one source never cuts another; one-shot clips (the button's sounds) share a few
// channels of their own. A source marked `music` streams instead, and only one music plays at
// a time. Everything but the voices is scaled by the duck gain (it dips under a voice): on the
// channels sample by sample in the mixer (an effect on each channel, gliding to the gain asked
// for within 30 ms, so neither the dip nor the way back clicks), on the music once a frame
// (gliding there within 50 ms). A voice forgotten while it fades out keeps its channel until
// the fade ends. Where no sound device can be opened the game plays on SDL's silent "dummy"
// device.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class Trace;

class SdlAudio : public Audio {
public:
    /// Clips are named relative to `soundsDir`. Nothing plays until `open`.
    explicit SdlAudio(std::filesystem::path soundsDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the sound device, or the silent one when there is none (saying so in one `log`
    /// line). Later problems, such as a clip that cannot be read, become one error line per
    /// clip in `trace` (which must outlive this object). False when not even the silent
    /// device opens; everything then does nothing.
    bool open(const Trace* trace);
    /// The SDL audio driver in use ("dummy" when silent), empty when closed.
    std::string driver() const;

    void play(SoundSource& source) override;
    void stop(SoundSource& source) override;
    bool isPlaying(const SoundSource& source) const override;
    void playClip(const std::string& clip) override;
    void forget(SoundSource& source) override;
    void setDuckGain(float gain) override;
    void fadeOut(SoundSource& source, float seconds) override;

    /// Applies changed volumes of sources that hold a channel or the music, and moves the
    /// music's dip on by `dt` seconds; once per frame.
    void update(float dt);

protected:
    /// Pauses what plays rather than stopping it, so it carries on where it was.
    void applySilence(bool sound, bool music) override;

private:
    bool openDevice(std::string* why);
    Mix_Chunk* chunk(const std::string& clip);
    Mix_Music* music(const std::string& clip);
    /// Why a clip's file is not to be opened at all, or "".
    std::string refusal(const std::string& clip) const;
    void report(const std::string& clip, const std::string& why);
    int channelOf(const SoundSource& source) const;
    int claimChannel(const SoundSource& source);
    void addChannels();
    void playMusic(SoundSource& source);
    /// The music's volume, dipped under a voice.
    float musicGain(const SoundSource& source) const;
    /// Puts the dip on a channel that just started a clip (the mixer drops a channel's effects
    /// when its clip ends). It starts at the gain of the moment.
    void duckChannel(int channel);
    /// Per channel: the gain the mixer applies now, moved towards m_duckTarget (mixer thread).
    struct DuckRamp {
        float gain = 1;
        const std::atomic<float>* target = nullptr;
    };
    static void applyDuck(int channel, void* stream, int bytes, void* ramp);

    std::filesystem::path m_dir;
    const Trace* m_trace = nullptr;
    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_chunks;  // nullptr: the clip could not be read
    std::map<std::string, Mix_Music*> m_music;
    std::set<std::string> m_reported;
    std::map<const SoundSource*, int> m_channels;
    std::vector<int> m_freeChannels;
    int m_sourceChannels = 0;  // channels 0 .. m_sourceChannels-1 belong to sources
    const SoundSource* m_musicOwner = nullptr;
    std::vector<int> m_fading;  // channels of forgotten voices still fading out
    float m_duck = 1;  // the dip under a voice
    float m_musicDuck = 1;  // the music's part of it, a frame at a time
    bool m_musicFresh = false;  // the music started since the last update
    std::atomic<float> m_duckTarget{1};  // the same, read by the mixer thread
    std::vector<std::unique_ptr<DuckRamp>> m_ramps;  // by channel; never moved while in use
    std::atomic<bool> m_soundOff{false}, m_musicOff{false};
};

}  // namespace eng
