// Frames drawn over the layer (what the frames before drew alike, kept from one frame to the
// next) against the same frames drawn call by call: the game's own scenes, played by their
// walkthroughs, must come out the same pixel for pixel, frame after frame, as things move,
// panels open and close, the camera pans and scenes change.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/autoplay.h"
#include "app/walkthrough.h"
#include "engine/render/scene_renderer.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/scene_run.h"

namespace {

std::string firstDifference(const eng::OffscreenCanvas& a, const eng::OffscreenCanvas& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "at %d,%d: %08X over the layer, %08X call by call", x, y, a.pixel(x, y), b.pixel(x, y));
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
    app::WalkthroughPlayer player(app::Autoplay::adapt(app::loadWalkthrough(test::walkthroughOf(scene)), scene, 1), scene);
    const auto font = std::filesystem::path(OLIVE_BINARY).parent_path() / "fonts" / "Andika-Regular.ttf";
    eng::OffscreenCanvas layered(320, 180), direct(320, 180);
    eng::SceneRenderer over(layered.renderer(), OLIVE_SOURCE_DIR "/scenes/art", font, nullptr);
    eng::SceneRenderer every(direct.renderer(), OLIVE_SOURCE_DIR "/scenes/art", font, nullptr);
    every.setLayer(false);
    std::string shown;
    int fromLayer = 0, frames = 0;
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
        fromLayer += over.stats().layerCalls > 0;
        if (layered.samePixels(direct)) continue;
        if (std::string d = firstDifference(layered, direct); !d.empty())
            FAIL() << scene << " frame " << frames << " (" << t.world.time() << " s, " << shown << "): " << d;
    }
    EXPECT_GT(frames, 600) << "the walkthrough ended early";
    EXPECT_GT(fromLayer, frames / 4) << "the layer was seldom used: " << fromLayer << " of " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Layer, ::testing::ValuesIn(e2e::loop()), [](const auto& p) { return p.param; });

}  // namespace
