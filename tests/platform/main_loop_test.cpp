// What the desktop main loop relies on: the frame-time cap and the app's background state.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/audio.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/lifecycle.h"

namespace {

// Tests frame timing and background handling without a running loop. capFrameTime and FramePacer
// are fed made-up times, so nothing sleeps: after each frame's work the pacer says when the frame
// is due, and the test moves its own clock there. AppLifecycle is driven by pushed SDL events, and
// the recorder takes the place of the audio to log each silence change it is told.
struct PauseRecorder : eng::SilentAudio {
    std::vector<bool> pauses;
    // Sound off is logged as true, a pause; the second flag is ignored.
    void applySilence(bool sound, bool) override { pauses.push_back(!sound); }
};

}  // namespace

TEST(MainLoop, FrameTimesAreCappedAtAThirdOfASecond) {
    struct Case {
        double measured, given;
    };
    // Negative and NaN measurements count as no time at all, while infinity is capped like any
    // long frame: 0.5 s, 3600 s and infinity all give a third of a second.
    const Case cases[] = {
        {1.0 / 60, 1.0 / 60},
        {0.3, 0.3},
        {1.0 / 3, 1.0 / 3},
        {0.5, 1.0 / 3},
        {3600, 1.0 / 3},
        {0, 0},
        {-0.01, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 1.0 / 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(eng::capFrameTime(c.measured), c.given) << c.measured;
}

TEST(MainLoop, FramesKeepToASixtyHertzGridWhateverEachFrameCostsAndRestartAfterAStall) {
    // Each frame's work in milliseconds, and the wake-up's lateness; a frame is shown when it
    // is due or, if its work overran, as soon as the work ends.
    struct Case {
        const char* what;
        std::vector<double> workMs;
        double lateWakeMs;
        std::vector<double> shownMs;  // when the frames after the first are shown
    };
    const double p = 1000.0 / 60;
    // With p about 16.67 ms, work of p + 1.5 ends 1.5 ms late and the next frame still comes at
    // 3p. Work of 20 ms ends 3.33 ms late, beyond the slack, so the grid starts again from there
    // and the next frame comes p later.
    const Case cases[] = {
        {"cheap frames land on the grid", {2, 5, 9, 1}, 0, {p, 2 * p, 3 * p, 4 * p}},
        {"a late wake-up does not push later frames back", {2, 2, 2}, 0.7, {p + 0.7, 2 * p + 0.7, 3 * p + 0.7}},
        {"a wake-up within the slack keeps the grid", {2, 2, 2}, 1.9, {p + 1.9, 2 * p + 1.9, 3 * p + 1.9}},
        {"work ending within the slack keeps the grid", {2, p + 1.5, 3}, 0, {p, 2 * p + 1.5, 3 * p}},
        {"one dear frame restarts the grid, not hurrying the next",
         {2, 20, 3, 3},
         0,
         {p, p + 20, 2 * p + 20, 3 * p + 20}},
        {"a stall restarts the grid", {2, 40, 3}, 0, {p, p + 40, 2 * p + 40}},
    };
    for (const Case& c : cases) {
        eng::FramePacer pacer;
        double now = pacer.nextDue(0);  // the first frame is shown at once
        std::vector<double> shown;
        for (double work : c.workMs) {
            now += work / 1000;
            double due = pacer.nextDue(now);
            now = due > now ? due + c.lateWakeMs / 1000 : now;
            shown.push_back(now * 1000);
        }
        ASSERT_EQ(shown.size(), c.shownMs.size()) << c.what;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], c.shownMs[i], 1e-6) << c.what << ", frame " << i + 1;
    }
}

TEST(MainLoop, TenThousandPacedFramesDoNotDriftFromTheGrid) {
    eng::FramePacer pacer;
    double now = pacer.nextDue(0);
    for (int i = 1; i <= 10000; ++i) {
        // Work takes 4 to 10 ms, so every frame has to wait for its due time. Wake-ups are 0 to
        // 0.9 ms late, 0.45 on average; if that added up, the clock would be about 4.5 s off at
        // the end. The last frame, 10000, wakes exactly on time, which allows the tight check
        // below.
        now += 0.004 + 0.001 * (i % 7);  // work, and a wake-up up to a millisecond late
        double due = pacer.nextDue(now);
        if (due > now) now = due + 0.0001 * (i % 10);
    }
    EXPECT_NEAR(now, 10000.0 / 60, 0.001);
}

TEST(MainLoop, BackgroundEventsPauseSoundOnceAndTheForegroundResumesIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    struct Case {
        const char* what;
        std::vector<Uint32> events;
        bool background;
        std::vector<bool> pauses;
    };
    const Case cases[] = {
        {"going away", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}, true, {true}},
        {"only the did event", {SDL_APP_DIDENTERBACKGROUND}, true, {true}},
        {"about to come back",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND},
         true,
         {true}},
        {"back again",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
          SDL_APP_DIDENTERFOREGROUND},
         false,
         {true, false}},
        {"foreground without leaving", {SDL_APP_DIDENTERFOREGROUND}, false, {}},
        {"other events", {SDL_USEREVENT, SDL_KEYDOWN}, false, {}},
    };
    for (const Case& c : cases) {
        // Declared outside the inner block so that it outlives the AppLifecycle using it, and so
        // that pauses are compared once that object is gone.
        PauseRecorder audio;
        {
            eng::AppLifecycle life(audio);
            for (Uint32 type : c.events) {
                SDL_Event e;
                SDL_zero(e);
                e.type = type;
                // Pushing runs SDL's event watches at once, as a phone's own events do.
                SDL_PushEvent(&e);
            }
            EXPECT_EQ(life.inBackground(), c.background) << c.what;
        }
        EXPECT_EQ(audio.pauses, c.pauses) << c.what;
        // Nothing polls the queue here, so the pushed events are dropped before the next case.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
