// Frames drawn over the layer (what the frames before drew alike, kept from one frame to the
// next) against the same frames drawn call by call: the game's own scenes, played by their
// walkthroughs, must come out the same pixel for pixel, frame after frame, as things move,
// panels open and close, the camera pans and scenes change.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/walkthrough.h"
#include "engine/render/placement.h"
#include "engine/render/scene_renderer.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/scene_run.h"

namespace {

std::string firstDifference(const eng::OffscreenCanvas& a, const eng::OffscreenCanvas& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "at %d,%d: %08X over the layer, %08X call by call", x, y, a.pixel(x, y),
                              b.pixel(x, y));
                return buf;
            }
    return {};
}

class Layer : public ::testing::TestWithParam<std::string> {};

TEST_P(Layer, EveryFrameOfAPlayedSceneIsWhatDrawingEveryCallGives) {
    const std::string& scene = GetParam();
    test::TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    t.world.setViewport(eng::Viewport::fit(320, 180));
    t.world.loadSceneNow(scene);
    app::WalkthroughPlayer player(app::Autoplay::adapt(app::loadWalkthrough(test::walkthroughOf(scene)), scene, 1),
                                  scene);
    const auto font = std::filesystem::path(OLIVE_BINARY).parent_path() / "fonts" / "Andika-Regular.ttf";
    eng::OffscreenCanvas layered(320, 180), direct(320, 180);
    eng::SceneRenderer over(layered.renderer(), OLIVE_SOURCE_DIR "/scenes/art", font, nullptr);
    eng::SceneRenderer every(direct.renderer(), OLIVE_SOURCE_DIR "/scenes/art", font, nullptr);
    every.setLayer(false);
    std::string shown;
    int fromLayer = 0, turned = 0, changed = 0, frames = 0;
    for (; frames < 60 * 40 && player.step(t.world, 1.0f / 60); ++frames) {
        t.frame();
        if (t.world.sceneName() != shown) {  // as the game does at each scene start
            shown = t.world.sceneName();
            over.warm(t.world);
            every.warm(t.world);
            over.finishWarming();
            every.finishWarming();
        }
        over.draw(t.world);
        every.draw(t.world);
        fromLayer += over.stats().layerCalls > 0 || over.stats().changedArea >= 0;
        changed += over.stats().changedArea >= 0;
        turned += over.stats().turnedCalls > 0;
        if (layered.samePixels(direct)) continue;
        if (std::string d = firstDifference(layered, direct); !d.empty())
            FAIL() << scene << " frame " << frames << " (" << t.world.time() << " s, " << shown << "): " << d;
    }
    EXPECT_GT(frames, 600) << "the walkthrough ended early";
    EXPECT_GT(fromLayer, frames / 4) << "the layer and the last frame were seldom used: " << fromLayer << " of "
                                     << frames << " frames";
    std::printf(
        "%s: of %d frames, %d drew only around what changed, %d drew turned copies from a turning made before\n",
        scene.c_str(), frames, changed, turned);
}

// Turned and mirrored copies drawn from a turning made once, against SDL's own turning of
// each: stretched, tinted, half off the target, turned about a point off the middle.
TEST(RenderPainter, ATurnedOrMirroredCopyMadeOnceIsWhatSDLsTurningGivesEachTime) {
    struct Case {
        const char* what;
        float x, y, sx, sy, angle;  // the placement's origin, scales and turn
        eng::Color tint;
        eng::Piece piece;
    };
    const eng::Piece whole{-20, 20, -12, 12, 0, 1, 0, 1};
    const Case cases[] = {
        {"turned", 50, 40, 1, 1, 30, {}, whole},
        {"turned and stretched", 60, 35, 1.7f, 1.3f, -75, {}, whole},
        {"mirrored, not turned", 40, 40, -1, 1, 0, {}, whole},
        {"mirrored and stretched, upside down", 55, 45, 1.4f, -2, 0, {}, whole},
        {"turned and mirrored, tinted half clear", 45, 30, -1.2f, 1, 110, {1, 0.5f, 0.25f, 0.5f}, whole},
        {"half off the left edge", 4, 40, 1, 1, 200, {}, whole},
        {"turned about a corner", 70, 50, 1, 1, 45, {}, {0, 40, 0, 24, 0, 1, 0, 1}},
        {"a part of the picture", 50, 40, 1.5f, 1.5f, 15, {}, {-10, 10, -12, 0, 0.25f, 0.75f, 0, 0.5f}},
    };
    // Rows of colours with clear holes, so a turn that lands a pixel off shows.
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            static_cast<std::uint32_t*>(img->pixels)[y * img->pitch / 4 + x] =
                (x + y) % 7 == 0 ? 0u
                                 : 0xFF000000u | static_cast<std::uint32_t>(x * 6) << 16 |
                                       static_cast<std::uint32_t>(y * 10) << 8 | ((x * y) & 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::OffscreenCanvas cached(100, 80), direct(100, 80);
        eng::Painter once(cached.renderer()), every(direct.renderer());
        once.setLayered(false);  // each frame here starts from a cleared canvas
        every.setLayered(false);
        every.setTurnCache(false);
        SDL_Texture* ta = SDL_CreateTextureFromSurface(cached.renderer(), img);
        SDL_Texture* tb = SDL_CreateTextureFromSurface(direct.renderer(), img);
        eng::TextureView va{ta, eng::nextTextureSerial(), 40, 24, false, {}, {}},
            vb{tb, eng::nextTextureSerial(), 40, 24, false, {}, {}};
        eng::Placement p;
        p.origin = {c.x, c.y};
        const float r = c.angle * eng::kDegToRad;
        p.angle = c.angle;
        p.sx = c.sx, p.sy = c.sy;
        p.m[0] = std::cos(r) * c.sx, p.m[1] = std::sin(r) * c.sx, p.m[2] = std::sin(r) * c.sy,
        p.m[3] = -std::cos(r) * c.sy;
        std::size_t madeBefore = 0;
        for (int frame = 0; frame < 4; ++frame) {
            for (auto* canvas : {&cached, &direct}) {
                SDL_SetRenderDrawColor(canvas->renderer(), 0x33, 0x66, 0x99, 0xFF);
                SDL_RenderClear(canvas->renderer());
            }
            once.beginFrame();
            every.beginFrame();
            once.draw(p, va, c.piece, c.tint);
            every.draw(p, vb, c.piece, c.tint);
            once.endFrame();
            every.endFrame();
            madeBefore += once.lastFrame().turnedBefore;
            ASSERT_EQ(firstDifference(cached, direct), "") << "frame " << frame;
        }
        EXPECT_GE(madeBefore, 2u) << "the turning made once was drawn again";
        SDL_DestroyTexture(ta);
        SDL_DestroyTexture(tb);
    }
    SDL_FreeSurface(img);
}

// One 30x20 picture (rows of colours with clear holes) drawn at a turn by a painter that keeps
// turnings made once and by one that leaves every turn to SDL, each on a 100x80 canvas of its own.
struct TurnPair {
    eng::OffscreenCanvas canvas{100, 80}, direct{100, 80};
    eng::Painter painter{canvas.renderer()}, every{direct.renderer()};
    SDL_Texture *ta = nullptr, *tb = nullptr;
    eng::TextureView va, vb;

    TurnPair() {
        painter.setLayered(false);  // each frame here starts from a cleared canvas
        every.setLayered(false);
        every.setTurnCache(false);
        SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; img && y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                static_cast<std::uint32_t*>(img->pixels)[y * img->pitch / 4 + x] =
                    (x * 3 + y) % 5 == 0 ? 0u : 0xFF000000u | static_cast<std::uint32_t>(x * 8) << 16 | (y * 12u) << 8;
        ta = SDL_CreateTextureFromSurface(canvas.renderer(), img);
        tb = SDL_CreateTextureFromSurface(direct.renderer(), img);
        SDL_FreeSurface(img);
        va = {ta, eng::nextTextureSerial(), 30, 20, false, {}, {}};
        vb = {tb, eng::nextTextureSerial(), 30, 20, false, {}, {}};
    }
    ~TurnPair() {
        SDL_DestroyTexture(ta);
        SDL_DestroyTexture(tb);
    }
    TurnPair(const TurnPair&) = delete;
    TurnPair& operator=(const TurnPair&) = delete;

    /// A frame with the picture turned `angle` degrees about the canvas's middle, the copy
    /// marked as turning every frame or not; gives how many turnings made before it drew.
    std::size_t frame(float angle, bool varying = false) {
        eng::Placement p;
        p.origin = {50, 40};
        p.angle = angle;
        const float r = angle * eng::kDegToRad;
        p.m[0] = std::cos(r), p.m[1] = std::sin(r), p.m[2] = std::sin(r), p.m[3] = -std::cos(r);
        const eng::Piece whole{-15, 15, -10, 10, 0, 1, 0, 1};
        for (auto* c : {&canvas, &direct}) {
            SDL_SetRenderDrawColor(c->renderer(), 0x33, 0x66, 0x99, 0xFF);
            SDL_RenderClear(c->renderer());
        }
        painter.beginFrame();
        every.beginFrame();
        painter.setTurnsVary(varying);
        painter.draw(p, va, whole, {});
        painter.setTurnsVary(false);
        every.draw(p, vb, whole, {});
        painter.endFrame();
        every.endFrame();
        return painter.lastFrame().turnedBefore;
    }
};

// Spinning particles turn differently on every frame: no turning is made for them, so they
// cost no more than SDL's turning, and the copies drawn after them are made once again.
TEST(RenderPainter, CopiesMarkedAsTurningEveryFrameGoThroughSDLsTurningAndLeaveTheCacheAlone) {
    TurnPair t;
    ASSERT_TRUE(t.ta && t.tb) << SDL_GetError();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.frame(35, true), 0u) << "frame " << i << " drew a turning made before";
        ASSERT_EQ(firstDifference(t.canvas, t.direct), "") << "frame " << i;
    }
    std::size_t madeBefore = 0;
    for (int i = 0; i < 3; ++i) {
        madeBefore += t.frame(35);
        ASSERT_EQ(firstDifference(t.canvas, t.direct), "") << "unmarked frame " << i;
    }
    EXPECT_GE(madeBefore, 1u) << "the copy, no longer marked, was made once and drawn again";
}

// A turning is made for a copy asked for alike on two frames in a row: one that only comes
// back to a turn now and then (a wheel rolling, a sign swinging) is turned by SDL each time.
TEST(RenderPainter, ATurnComingBackOnlyNowAndThenIsNotMadeOnce) {
    TurnPair t;
    ASSERT_TRUE(t.ta && t.tb) << SDL_GetError();
    auto frame = [&](float angle) {
        std::size_t madeBefore = t.frame(angle);
        EXPECT_EQ(firstDifference(t.canvas, t.direct), "") << "at " << angle << " degrees";
        return madeBefore;
    };
    std::size_t madeBefore = 0;
    for (float angle : {30.0f, 40.0f, 30.0f, 40.0f, 30.0f, 40.0f}) madeBefore += frame(angle);
    EXPECT_EQ(madeBefore, 0u) << "a turning was made for a copy that changed every frame";
    for (int i = 0; i < 3; ++i) madeBefore += frame(30);
    EXPECT_GE(madeBefore, 1u) << "the copy held still, and was made once";
}

// The window's software renderer batches its calls and runs them later, the offscreen canvas
// runs each at once: a turned copy that gives up its smoothing gives it up in the window too.
TEST(RenderPainter, ATurnedCopyComesOutAlikeInAWindowThatBatchesItsCalls) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("turns", 0, 0, 100, 80, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* batching = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(batching, nullptr) << SDL_GetError();
    eng::OffscreenCanvas canvas(100, 80);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            static_cast<std::uint32_t*>(img->pixels)[y * img->pitch / 4 + x] =
                0xFF000000u | ((x / 2 + y / 2) % 2 ? 0xF0E020u : 0x2040A0u);  // a fine check: smoothing shows
    eng::Placement p;
    p.origin = {50, 40};
    p.angle = 27;
    const float r = p.angle * eng::kDegToRad;
    p.m[0] = std::cos(r), p.m[1] = std::sin(r), p.m[2] = std::sin(r), p.m[3] = -std::cos(r);
    std::vector<std::uint32_t> shown(100 * 80);
    for (SDL_Renderer* renderer : {batching, canvas.renderer()}) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, img);
        ASSERT_NE(t, nullptr);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the art cache makes its textures
        eng::TextureView view{t, eng::nextTextureSerial(), 40, 24, false, {}, {}};
        eng::Painter painter(renderer);
        painter.setLayered(false);
        painter.setTurnCache(false);
        SDL_SetRenderDrawColor(renderer, 0x33, 0x66, 0x99, 0xFF);
        SDL_RenderClear(renderer);
        painter.beginFrame();
        painter.draw(p, view, {-20, 20, -12, 12, 0, 1, 0, 1}, {});
        painter.endFrame();
        if (renderer == batching) {
            ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 400), 0);
        } else {
            int differ = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x)
                    differ += (shown[static_cast<std::size_t>(y * 100 + x)] & 0xFFFFFFu) != canvas.pixel(x, y) >> 8;
            EXPECT_EQ(differ, 0) << "pixels the window turned otherwise than the canvas";
        }
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(img);
    SDL_DestroyRenderer(batching);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Layer, ::testing::ValuesIn(e2e::loop()), [](const auto& p) { return p.param; });

}  // namespace
