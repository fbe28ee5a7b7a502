/*
 * Plays sound sources through SDL_mixer. Clip names pass through caching loaders; an effect source
 * then claims its own channel, while a music source takes over the single music stream, whose
 * holder is m_musicOwner. A duck gain set on the main thread reaches the channels through an
 * atomic read in the mixer's effect callback, and reaches the music step by step in update. Until
 * open succeeds nothing plays, but silence and duck settings are still recorded. Sources are
 * tracked by address, so each must be forgotten before it is destroyed.
 */
#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/components.h"
#include "engine/core/trace.h"

namespace eng {

namespace {

// One-shot channels sit above the source channels: 32 + 8 gives 40 at first, and 64 + 8 gives 72
// after one growth.
constexpr int kOneShotChannels = 8;
constexpr int kFirstSourceChannels = 32;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundsDir) : m_dir(std::move(soundsDir)) {}

SdlAudio::~SdlAudio() {
    if (!m_open) return;
    // Playback ends and the device closes within this body, before m_ramps is destroyed, because
    // the mixer thread reads those ramps while a channel plays.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    for (auto& [clip, m] : m_music)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *why = Mix_GetError();
        // Undoes the init above, so that a second attempt starts the subsystem afresh and takes up
        // a changed SDL_AUDIODRIVER.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool SdlAudio::open(const Trace* trace) {
    m_trace = trace;
    // A repeated call only replaces the trace.
    if (m_open) return true;
    std::string why;
    if (!openDevice(&why)) {
        // SDL never picks its dummy driver by itself; it has to be asked for by name.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        if (!openDevice(&whyNot)) {
            if (m_trace) m_trace->error("no sound at all: " + why + "; the silent device failed too: " + whyNot);
            return false;
        }
        if (m_trace) m_trace->info("no sound device (" + why + "): the game plays silently");
    }
    Mix_Init(MIX_INIT_OGG);
    m_open = true;
    addChannels();
    return true;
}

std::string SdlAudio::driver() const {
    const char* d = m_open ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

// --- Clips ---

std::string SdlAudio::refusal(const std::string& clip) const {
    std::filesystem::path p(clip);
    if (clip.empty() || p.is_absolute()) return "not a file inside the sounds folder";
    // Compares whole path components, so "a/../b.ogg" is refused while "a..b.ogg" is allowed.
    for (auto& part : p)
        if (part == "..") return "not a file inside the sounds folder";
    return "";
}

void SdlAudio::report(const std::string& clip, const std::string& why) {
    // insert reports whether the name is new, so a clip that fails on every play still writes a
    // single line.
    if (!m_reported.insert(clip).second || !m_trace) return;
    m_trace->error("sound " + (m_dir / clip).string() + " cannot be played: " + why);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    // A cached nullptr is returned too, so an unreadable file is not opened again on each play.
    if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (std::string no = refusal(clip); !no.empty()) report(clip, no);
    else if (!(c = Mix_LoadWAV((m_dir / clip).string().c_str()))) report(clip, Mix_GetError());
    m_chunks[clip] = c;
    return c;
}

Mix_Music* SdlAudio::music(const std::string& clip) {
    if (auto it = m_music.find(clip); it != m_music.end()) return it->second;
    Mix_Music* m = nullptr;
    if (std::string no = refusal(clip); !no.empty()) report(clip, no);
    else if (!(m = Mix_LoadMUS((m_dir / clip).string().c_str()))) report(clip, Mix_GetError());
    m_music[clip] = m;
    return m;
}

// --- Channels ---

void SdlAudio::addChannels() {
    int before = m_sourceChannels;
    m_sourceChannels = before == 0 ? kFirstSourceChannels : before * 2;
    Mix_AllocateChannels(m_sourceChannels + kOneShotChannels);
    // Reserved channels are never picked for one-shots, so a source's channel stays its own.
    Mix_ReserveChannels(m_sourceChannels);
    // Pushed from the highest down, so that back() hands out the lowest first. The first call adds
    // 0..31; the second adds 32..63, which takes over the former one-shot channels 32..39 and
    // moves the one-shots to 64..71.
    for (int c = m_sourceChannels - 1; c >= before; --c) m_freeChannels.push_back(c);
}

int SdlAudio::channelOf(const SoundSource& source) const {
    auto it = m_channels.find(&source);
    return it == m_channels.end() ? -1 : it->second;
}

int SdlAudio::claimChannel(const SoundSource& source) {
    if (int c = channelOf(source); c >= 0) return c;
    // Growing the pool here means a source is not refused for want of a channel.
    if (m_freeChannels.empty()) addChannels();
    int c = m_freeChannels.back();
    m_freeChannels.pop_back();
    m_channels[&source] = c;
    return c;
}

// --- Playing ---

float SdlAudio::musicGain(const SoundSource& source) const { return source.volume * m_musicDuck; }

void SdlAudio::applyDuck(int, void* stream, int bytes, void* data) {
    auto* ramp = static_cast<DuckRamp*>(data);
    const float target = ramp->target->load(std::memory_order_relaxed);
    constexpr float kStep = 1.0f / (0.03f * MIX_DEFAULT_FREQUENCY);  // the whole way in 30 ms
    auto* s = static_cast<Sint16*>(stream);
    float g = ramp->gain;
    if (g == 1 && target == 1) return;
    for (int i = 0; i + 1 < bytes / 2; i += 2) {
        // One step per stereo frame, with the same gain for both sides. At 44,100 Hz a dip from 1
        // to 0.4 takes about 794 frames, or 18 ms. min and max land exactly on the target, so a
        // gain back at 1 meets the early return above again.
        g = g < target ? std::min(target, g + kStep) : std::max(target, g - kStep);
        s[i] = static_cast<Sint16>(std::lround(s[i] * g));
        s[i + 1] = static_cast<Sint16>(std::lround(s[i + 1] * g));
    }
    ramp->gain = g;
}

void SdlAudio::duckChannel(int channel) {
    if (channel < 0) return;
    // Resizing moves only the unique_ptrs; the ramps stay at the addresses the mixer already holds
    // for other channels.
    if (static_cast<std::size_t>(channel) >= m_ramps.size()) m_ramps.resize(static_cast<std::size_t>(channel) + 1);
    auto& ramp = m_ramps[static_cast<std::size_t>(channel)];
    if (!ramp) ramp = std::make_unique<DuckRamp>();
    // Set before the effect is registered, since afterwards the mixer thread advances this gain
    // itself.
    ramp->gain = m_duck;
    ramp->target = &m_duckTarget;
    Mix_RegisterEffect(channel, &SdlAudio::applyDuck, nullptr, ramp.get());
}

void SdlAudio::play(SoundSource& source) {
    if (!m_open) return;
    if (source.music) {
        playMusic(source);
        return;
    }
    Mix_Chunk* c = chunk(source.clip);
    if (!c) return;
    int channel = claimChannel(source);
    // Restarts the clip from its beginning; also ends a one-shot left on a channel that
    // became a source's when the channels grew.
    Mix_HaltChannel(channel);
    // A channel keeps its last volume, so it is set before the clip starts rather than after.
    Mix_Volume(channel, mixerVolume(source.volume));
    if (Mix_PlayChannel(channel, c, source.loop ? -1 : 0) < 0) {
        report(source.clip, Mix_GetError());
        return;
    }
    if (!source.voice) duckChannel(channel);
    // Started and then paused, so the clip waits at its beginning and is heard when applySilence
    // resumes the channels.
    if (m_soundOff) Mix_Pause(channel);
}

void SdlAudio::playMusic(SoundSource& source) {
    Mix_Music* m = music(source.clip);
    if (!m) return;
    // Reached only once the new clip has loaded, so an unreadable one leaves the current music
    // playing. The owner is cleared as well, in case starting fails below.
    Mix_HaltMusic();
    m_musicOwner = nullptr;
    m_musicDuck = std::min(m_musicDuck, m_duck);  // a music starting under a voice starts low
    m_musicFresh = true;
    Mix_VolumeMusic(mixerVolume(musicGain(source)));
    // Music counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there 0 means once.
    if (Mix_PlayMusic(m, source.loop ? -1 : 1) != 0) {
        report(source.clip, Mix_GetError());
        return;
    }
    m_musicOwner = &source;
    if (m_musicOff) Mix_PauseMusic();
}

void SdlAudio::stop(SoundSource& source) {
    if (!m_open) return;
    if (m_musicOwner == &source) {
        Mix_HaltMusic();
        m_musicOwner = nullptr;
    }
    // The channel stays assigned to the source for its next play; only forget gives it up.
    if (int c = channelOf(source); c >= 0) Mix_HaltChannel(c);
}

// The mixer's playing checks ignore pauses, so a sound held by silence still counts as playing.
bool SdlAudio::isPlaying(const SoundSource& source) const {
    if (!m_open) return false;
    if (m_musicOwner == &source && Mix_PlayingMusic()) return true;
    int c = channelOf(source);
    return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudio::playClip(const std::string& clip) {
    if (!m_open) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    // With every one-shot channel busy the clip is skipped: it is a click among many.
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    duckChannel(channel);
    if (m_soundOff) Mix_Pause(channel);
}

void SdlAudio::fadeOut(SoundSource& source, float seconds) {
    if (!m_open) return;
    // Music is not faded: it stops at once.
    if (m_musicOwner == &source || source.music) {
        stop(source);
        return;
    }
    int c = channelOf(source);
    // A paused channel is halted instead of faded. The length is at least 1 ms, so 0.25 s gives
    // 250 and 0 gives 1.
    if (c >= 0 && Mix_Playing(c) && !Mix_Paused(c))
        Mix_FadeOutChannel(c, std::max(1, static_cast<int>(std::lround(seconds * 1000))));
    else if (c >= 0) Mix_HaltChannel(c);
}

void SdlAudio::forget(SoundSource& source) {
    if (!m_open) return;
    int c = channelOf(source);
    // A channel in mid-fade must not be halted or reused yet, so it goes to m_fading, and update
    // returns it to the free list when it falls quiet.
    bool fading = c >= 0 && Mix_FadingChannel(c) == MIX_FADING_OUT && Mix_Playing(c);
    if (!fading) stop(source);
    else if (m_musicOwner == &source) Mix_HaltMusic(), m_musicOwner = nullptr;
    if (auto it = m_channels.find(&source); it != m_channels.end()) {
        (fading ? m_fading : m_freeChannels).push_back(it->second);
        // update dereferences these keys, so the entry must go before the source does.
        m_channels.erase(it);
    }
}

void SdlAudio::applySilence(bool sound, bool music) {
    // The flags are stored even while closed, so sounds started after open obey them. Only a
    // changed flag touches the mixer: silencing the music alone leaves the channels running.
    bool soundWasOff = m_soundOff.exchange(!sound), musicWasOff = m_musicOff.exchange(!music);
    if (!m_open) return;
    if (soundWasOff != !sound) {
        if (sound) Mix_Resume(-1);
        else Mix_Pause(-1);
    }
    if (musicWasOff != !music) {
        if (music) Mix_ResumeMusic();
        else Mix_PauseMusic();
    }
}

void SdlAudio::setDuckGain(float gain) {
    m_duck = std::clamp(gain, 0.0f, 1.0f);
    m_duckTarget.store(m_duck, std::memory_order_relaxed);
    // A music started in this very frame has not been heard yet: it need not glide.
    if (m_open && m_musicOwner && m_musicFresh && m_duck < m_musicDuck) {
        m_musicDuck = m_duck;
        Mix_VolumeMusic(mixerVolume(musicGain(*m_musicOwner)));
    }
}

void SdlAudio::update(float dt) {
    if (!m_open) return;
    constexpr float kMusicGlide = 1 / 0.05f;  // gain per second: the whole way in 50 ms
    m_musicFresh = false;
    // Moves towards the duck gain without overshooting. At 60 frames a second a step is a third,
    // so a dip to 0.4 goes 1, 0.67, 0.4.
    m_musicDuck = m_musicDuck < m_duck ? std::min(m_duck, m_musicDuck + kMusicGlide * dt)
                                       : std::max(m_duck, m_musicDuck - kMusicGlide * dt);
    for (auto& [source, channel] : m_channels)
        if (Mix_Playing(channel)) Mix_Volume(channel, mixerVolume(source->volume));
    if (m_musicOwner) Mix_VolumeMusic(mixerVolume(musicGain(*m_musicOwner)));
    // A forgotten voice's channel comes back once its fade is over.
    std::erase_if(m_fading, [this](int c) {
        if (Mix_Playing(c)) return false;
        m_freeChannels.push_back(c);
        return true;
    });
}

}  // namespace eng
