// The game's own scenes, as the README's performance table reports them (one core):
//   BM_GameSceneLoadCold/S  building scene S and rasterising its art with empty caches
//   BM_GameSceneLoadWarm/S  the same with its art already rasterised
//   BM_GameFrame/S          one frame of engine and scripts, 8 s into S's walkthrough
//   BM_GameDraw/S           drawing a frame offscreen at 1280x720 as S goes on from there by itself
//   BM_GameDrawEveryCall/S  the same, every call drawn again each frame (no layer)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "bench/bench_world.h"
#include "engine/core/scene_chain.h"
#include "engine/render/scene_renderer.h"

namespace {

using bench::fontFile;
using bench::scenesDir;

/// The scenes in the order a child plays them (scenes/chain.json).
const std::vector<std::string>& chain() {
    static const std::vector<std::string> scenes = eng::SceneChain::read(scenesDir()).scenes();
    return scenes;
}
const int kLastScene = static_cast<int>(chain().size()) - 1;

/// One game as app::run wires it headless, counting its scene starts.
struct Game : bench::BenchWorld {
    Game() : BenchWorld(bench::Classes::Game) {
        world.trace().setSink([this](double, std::string_view kind, std::string_view) { starts += kind == "scene"; });
    }
    std::uint64_t starts = 0;
};

void sceneLoad(benchmark::State& state, bool cold) {
    const std::string scene = chain()[static_cast<std::size_t>(state.range(0))];
    eng::OffscreenCanvas canvas(1280, 720);
    auto view = std::make_unique<eng::SceneRenderer>(canvas.renderer(), scenesDir() / "art", fontFile(), nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        if (cold)
            view = std::make_unique<eng::SceneRenderer>(canvas.renderer(), scenesDir() / "art", fontFile(), nullptr);
        state.ResumeTiming();
        game->world.loadSceneNow(scene);
        view->warm(game->world);
        view->finishWarming();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetLabel(scene);
}
void BM_GameSceneLoadCold(benchmark::State& state) { sceneLoad(state, true); }
void BM_GameSceneLoadWarm(benchmark::State& state) { sceneLoad(state, false); }

/// A game 8 s into scene S's walkthrough, where the scene is in full swing.
std::unique_ptr<Game> midScene(const std::string& scene, app::Autoplay& play) {
    auto game = std::make_unique<Game>();
    game->world.loadSceneNow(scene);
    for (int i = 0; i < 8 * 60; ++i) {
        play.step(game->world, 1.0f / 60, game->starts);
        game->world.advance(1.0f / 60);
    }
    return game;
}

void BM_GameFrame(benchmark::State& state) {
    const std::string scene = chain()[static_cast<std::size_t>(state.range(0))];
    app::Autoplay play({scenesDir() / "walkthroughs", 0, 1, {}});
    auto game = midScene(scene, play);
    for (auto _ : state) {
        play.step(game->world, 1.0f / 60, game->starts);
        game->world.advance(1.0f / 60);
    }
    state.SetLabel(scene);
}

/// A frame drawn while the scene goes on by itself (its tweens, animations, particles and
/// hints; the world's step is not timed). `layer`: frames start from what the frame before drew
/// alike; without it every call is drawn every frame.
void gameDraw(benchmark::State& state, bool layer) {
    const std::string scene = chain()[static_cast<std::size_t>(state.range(0))];
    app::Autoplay play({scenesDir() / "walkthroughs", 0, 1, {}});
    auto game = midScene(scene, play);
    eng::OffscreenCanvas canvas(1280, 720);
    eng::SceneRenderer view(canvas.renderer(), scenesDir() / "art", fontFile(), nullptr);
    view.setLayer(layer);
    view.warm(game->world);
    view.finishWarming();
    for (auto _ : state) {
        state.PauseTiming();
        game->world.advance(1.0f / 60);
        state.ResumeTiming();
        view.draw(game->world);
    }
    state.SetLabel(scene);
}
void BM_GameDraw(benchmark::State& state) { gameDraw(state, true); }
void BM_GameDrawEveryCall(benchmark::State& state) { gameDraw(state, false); }

}  // namespace

BENCHMARK(BM_GameSceneLoadCold)->DenseRange(0, kLastScene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GameSceneLoadWarm)->DenseRange(0, kLastScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->DenseRange(0, kLastScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDraw)->DenseRange(0, kLastScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameDrawEveryCall)->DenseRange(0, kLastScene)->Unit(benchmark::kMillisecond);
