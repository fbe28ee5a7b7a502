// Frames drawn over the layer (what the frames before drew alike, kept from one frame to the
// next) against the same frames drawn call by call: the game's own scenes, played by their
// walkthroughs, must come out the same pixel for pixel, frame after frame, as things move,
// panels open and close, the camera pans and scenes change.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Scenes, Layer, ::testing::ValuesIn(e2e::loop()), [](const auto& p) { return p.param; });

}  // namespace
