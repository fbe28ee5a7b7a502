// What the desktop main loop relies on: the frame-time cap and the app's background state.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/audio.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/lifecycle.h"

namespace {

struct PauseRecorder : eng::SilentAudio {
    std::vector<bool> pauses;
    void applySilence(bool sound, bool) override { pauses.push_back(!sound); }
};

}  // namespace

TEST(MainLoop, FrameTimesAreCappedAtAThirdOfASecond) {
    struct Case {
        double measured, given;
    };
    const Case cases[] = {
        {1.0 / 60, 1.0 / 60}, {0.3, 0.3}, {1.0 / 3, 1.0 / 3}, {0.5, 1.0 / 3}, {3600, 1.0 / 3},
        {0, 0}, {-0.01, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 1.0 / 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(eng::capFrameTime(c.measured), c.given) << c.measured;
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
        {"about to come back", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND}, true, {true}},
        {"back again",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND},
         false,
         {true, false}},
        {"foreground without leaving", {SDL_APP_DIDENTERFOREGROUND}, false, {}},
        {"other events", {SDL_USEREVENT, SDL_KEYDOWN}, false, {}},
    };
    for (const Case& c : cases) {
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
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
