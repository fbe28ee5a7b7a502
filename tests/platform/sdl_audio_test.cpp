// SdlAudio on SDL's silent "dummy" device, so it runs where there is no sound card. The
// mixer's own counters (Mix_Playing, Mix_PlayingMusic) show what really plays.

#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/core/components.h"
#include "engine/core/trace.h"

namespace {

// Drives the audio backend through play, stop, forget and silencing, and compares its own answers
// with the mixer's global state. The fixture owns the trace, the lines captured from it, the
// sources and the backend. A typical test calls open(), creates sources with source(), acts on
// them, then checks isPlaying() beside the mixer's counts. Errors and log messages are checked
// through linesOf(), which filters what the trace sink stored.
const std::string kSounds = OLIVE_SOURCE_DIR "/scenes/sounds";

class SdlAudioTest : public ::testing::Test {
protected:
    // The driver is set again for each test, overwriting any earlier value, because one test
    // leaves a driver name in the environment that cannot be opened.
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The sink receives views, so the text is copied into a stored "kind text" line. The time
        // is dropped, as no test compares it.
        trace.setSink([this](double, std::string_view kind, std::string_view text) {
            lines.push_back(std::string(kind) + " " + std::string(text));
        });
    }
    /// Opens a backend; the driver named in SDL_AUDIODRIVER is tried first.
    eng::SdlAudio& open() {
        audio = std::make_unique<eng::SdlAudio>(kSounds);
        EXPECT_TRUE(audio->open(&trace));
        return *audio;
    }
    // Sources loop unless told otherwise, so a short clip cannot run out between play() and the
    // check that follows.
    eng::SoundSource& source(const std::string& clip, bool loop = true, bool music = false) {
        auto& s = sources.emplace_back();
        s.clip = clip;
        s.loop = loop;
        s.music = music;
        return s;
    }
    std::vector<std::string> linesOf(const std::string& kind) const {
        std::vector<std::string> out;
        // With a start position of 0, rfind can match only at the front of the line. The added
        // space makes the whole kind match, so "log" would not pick up a kind that merely begins
        // with those letters.
        for (auto& l : lines)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l);
        return out;
    }

    eng::Trace trace;
    std::vector<std::string> lines;
    std::deque<eng::SoundSource> sources;  // stable addresses; the backend keys sources by address
    // Declared last so that it is destroyed first, while the sources and the trace it was given
    // still exist.
    std::unique_ptr<eng::SdlAudio> audio;
};

}  // namespace

TEST_F(SdlAudioTest, WithoutASoundDeviceItFallsBackToTheSilentOneAndSaysSoOnce) {
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    eng::SdlAudio& a = open();
    EXPECT_EQ(a.driver(), "dummy");
    // The fallback counts as a log message and not an error, and the backend must still play on
    // the silent device.
    EXPECT_EQ(linesOf("log").size(), 1u);
    EXPECT_TRUE(linesOf("error").empty());
    auto& s = source("machine.ogg");
    a.play(s);
    EXPECT_TRUE(a.isPlaying(s));
}

TEST_F(SdlAudioTest, SourcesPlayOnChannelsOfTheirOwnUntilStopped) {
    eng::SdlAudio& a = open();
    auto& conveyor = source("conveyor.ogg");
    auto& machine = source("machine.ogg");
    a.play(conveyor);
    a.play(machine);
    EXPECT_TRUE(a.isPlaying(conveyor));
    EXPECT_TRUE(a.isPlaying(machine));
    // Playing again restarts the clip on the source's own channel, not on a second one.
    for (int i = 0; i < 50; ++i) a.play(conveyor);
    // Channel -1 asks for the number of channels playing. The answer is 2, one for each source; if
    // every repeat took a new channel, the 50 calls would push it far higher.
    EXPECT_EQ(Mix_Playing(-1), 2);
    a.stop(conveyor);
    EXPECT_FALSE(a.isPlaying(conveyor));
    EXPECT_TRUE(a.isPlaying(machine));
    a.play(conveyor);
    EXPECT_TRUE(a.isPlaying(conveyor));
}

TEST_F(SdlAudioTest, ChannelsGrowWithTheSourcesAndOneShotsNeverTakeASourcesChannel) {
    eng::SdlAudio& a = open();
    // Paused, nothing advances, so even a short click counts as playing until resumed.
    a.setSilenced(eng::Silence::Background, true);
    std::vector<eng::SoundSource*> all;
    // 70 sources are far more than the 8 channels SDL_mixer allocates by default, so the backend
    // has to add channels while others are in use.
    for (int i = 0; i < 70; ++i) all.push_back(&source("water.ogg"));
    for (auto* s : all) a.play(*s);
    for (int i = 0; i < 10; ++i) a.stop(*all[static_cast<std::size_t>(i)]);
    // The stopped sources' channels are idle but still theirs: one-shots must go elsewhere.
    for (int i = 0; i < 5; ++i) a.playClip("click.ogg");
    for (int i = 0; i < 10; ++i) a.play(*all[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(a.isPlaying(*all[i])) << "source " << i;
    // 70 sources start, 10 stop (60 left), 5 clicks start (65) and the 10 return (75). A click
    // placed on a stopped source's channel would be cut off when that source came back, and the
    // count would fall short.
    EXPECT_EQ(Mix_Playing(-1), 75);
}

TEST_F(SdlAudioTest, ForgettingASourceHaltsItAndFreesItsChannel) {
    eng::SdlAudio& a = open();
    auto& gone = source("steam.ogg");
    auto& music = source("music.ogg", true, true);
    a.play(gone);
    a.play(music);
    // Both kinds are forgotten, since an effect sits on a mixer channel while music has a stream
    // of its own, and each must be halted separately.
    a.forget(gone);
    a.forget(music);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The freed channel serves the next source.
    auto& next = source("steam.ogg");
    // The forgotten source still occupies its place in the deque, so this one has a new address
    // and is unknown to the backend.
    a.play(next);
    EXPECT_TRUE(a.isPlaying(next));
}

TEST_F(SdlAudioTest, OneMusicPlaysAtATimeAndOnlyItsOwnSourceStopsIt) {
    eng::SdlAudio& a = open();
    auto& first = source("music.ogg", true, true);
    auto& second = source("music.ogg", true, true);
    auto& effect = source("pour.ogg");
    a.play(first);
    EXPECT_TRUE(a.isPlaying(first));
    // SDL_mixer's music functions used here have one stream, so starting the second source takes
    // it from the first even though both name the same clip.
    a.play(second);
    EXPECT_FALSE(a.isPlaying(first));
    EXPECT_TRUE(a.isPlaying(second));
    // Neither call may touch the stream: the first source has lost it, and the effect is not music
    // and was never played.
    a.stop(first);
    a.stop(effect);
    EXPECT_TRUE(a.isPlaying(second));
    a.stop(second);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudioTest, PausingKeepsEverythingForTheReturn) {
    eng::SdlAudio& a = open();
    auto& loop = source("conveyor.ogg");
    auto& music = source("music.ogg", true, true);
    a.play(loop);
    a.play(music);
    a.setSilenced(eng::Silence::Background, true);
    // Repeating the call checks that a reason is either on or off and is not counted: the single
    // false below must be enough to resume.
    a.setSilenced(eng::Silence::Background, true);
    // The count is 1 because only the loop occupies a channel; music is paused and queried
    // separately. A paused source still reports that it is playing.
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_TRUE(a.isPlaying(loop));
    a.setSilenced(eng::Silence::Background, false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(a.isPlaying(loop));
    EXPECT_TRUE(a.isPlaying(music));
}

TEST_F(SdlAudioTest, AClipThatCannotBePlayedIsReportedOnceNamingTheFileThenIsSilent) {
    eng::SdlAudio& a = open();
    struct Case {
        std::string clip;
        bool music;
    };
    // Two names have no file, one of them asked for as music. The other two are paths instead of
    // plain names: one leads out of the sounds directory and back in, the other is absolute.
    const Case cases[] = {
        {"no_such.ogg", false}, {"no_such_tune.ogg", true}, {"../sounds/touch.ogg", false}, {"/etc/passwd", false}};
    for (const Case& c : cases) {
        // Cleared for each clip, so the count below belongs to this clip alone.
        lines.clear();
        auto& s = source(c.clip, true, c.music);
        a.play(s);
        a.play(s);
        // Sources and one-shots share the rule of one report: two plays and a one-shot of the same
        // clip must add up to a single error.
        if (!c.music) a.playClip(c.clip);
        EXPECT_FALSE(a.isPlaying(s)) << c.clip;
        auto errors = linesOf("error");
        ASSERT_EQ(errors.size(), 1u) << c.clip;
        // Only the part after the last slash has to appear, so "../sounds/touch.ogg" is looked up
        // as "touch.ogg". Without a slash, npos + 1 wraps to 0 and the whole name is used.
        EXPECT_NE(errors[0].find(c.clip.substr(c.clip.rfind('/') + 1)), std::string::npos) << errors[0];
    }
}

TEST_F(SdlAudioTest, AClosedBackendDoesNothing) {
    // Constructed directly instead of through the fixture's open(), so every call below meets a
    // backend that has no device.
    eng::SdlAudio a(kSounds);
    auto& s = source("touch.ogg");
    a.play(s);
    a.playClip("touch.ogg");
    a.setSilenced(eng::Silence::Background, true);
    a.forget(s);
    EXPECT_FALSE(a.isPlaying(s));
    EXPECT_EQ(a.driver(), "");
}

TEST_F(SdlAudioTest, EachReasonToBeSilentIsKeptApart) {
    using eng::Silence;
    struct Row {
        const char* what;
        // Applied in order, each step turning one reason on or off. In "away, the switch, back",
        // clearing Background still leaves Switch set, so sound and music stay paused. Music as a
        // reason pauses the music alone.
        std::vector<std::pair<Silence, bool>> steps;
        bool soundPaused, musicPaused;
    };
    const Row rows[] = {
        {"nothing", {}, false, false},
        {"the switch", {{Silence::Switch, true}}, true, true},
        {"the switch, then away and back",
         {{Silence::Switch, true}, {Silence::Background, true}, {Silence::Background, false}},
         true,
         true},
        {"away, the switch, back",
         {{Silence::Background, true}, {Silence::Switch, true}, {Silence::Background, false}},
         true,
         true},
        {"the switch off and on while away",
         {{Silence::Background, true}, {Silence::Switch, true}, {Silence::Switch, false}},
         true,
         true},
        {"the music choice", {{Silence::Music, true}}, false, true},
        {"the music choice, away and back",
         {{Silence::Music, true}, {Silence::Background, true}, {Silence::Background, false}},
         false,
         true},
        {"every reason cleared",
         {{Silence::Music, true}, {Silence::Switch, true}, {Silence::Music, false}, {Silence::Switch, false}},
         false,
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        eng::SdlAudio& a = open();
        auto& loop = source("conveyor.ogg");
        auto& music = source("music.ogg", true, true);
        a.play(loop);
        a.play(music);
        // The steps come after the loop and the music have started, so they act on sound already
        // playing; the later source covers sound that starts under the resulting state.
        for (auto [why, on] : r.steps) a.setSilenced(why, on);
        // What starts while silent starts paused too.
        auto& late = source("pour.ogg");
        a.play(late);
        // All channels or none: the loop and the late source make 2, and the music uses no
        // channel.
        EXPECT_EQ(Mix_Paused(-1), r.soundPaused ? 2 : 0);
        EXPECT_EQ(Mix_PausedMusic() != 0, r.musicPaused);
        EXPECT_TRUE(a.isPlaying(loop));
        EXPECT_TRUE(a.isPlaying(music));
        // Closes the backend so that the next row starts with no channels in use and no reason
        // left on.
        audio.reset();
    }
}
