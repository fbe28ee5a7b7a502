// Drawing and loading costs of the scene renderer on the software canvas (one core):
//   BM_DrawBusyFrame   one 1280x720 frame of 60 sprites and 300 live particles (goal < 4 ms)
//   BM_SceneLoadCold   building a 60-sprite scene and warming it with empty caches (goal < 100 ms)
//   BM_SceneLoadWarm   the same with the images already rasterised (goal < 20 ms)
//   BM_FullScreenCopy  the floor: one opaque full-screen copy into a window's pixel format
//   BM_TurnedSprite    an 83 px sprite turned 30 degrees: through SDL's turning each time (0)
//                      and from the painter's turning made once (1)

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "bench/bench_world.h"
#include "engine/render/placement.h"
#include "engine/render/scene_renderer.h"

namespace {

using bench::dataDir;
using bench::fontFile;

/// A busy scene: a full-screen backdrop, a title, a panel and 57 smaller pieces of the shared
/// art 0.4 to 1.4 units across (one in five turned, as gears and tilted leaves are), three
/// labels, and three effects of 100 particles each (confetti spinning, all tinted).
nlohmann::json busyScene() {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"name", "Main Camera"}, {"camera", json::object()}});
    objects.push_back(
        {{"name", "Backdrop"}, {"sprite", {{"image", "shared/loading_panel.svg"}, {"size", {11.38, 6.4}}}}});
    objects.push_back({{"name", "Title"},
                       {"position", {0, 2}},
                       {"sprite", {{"image", "shared/title.svg"}, {"size", {5, 2}}, {"order", 5}}}});
    objects.push_back({{"name", "Panel"},
                       {"position", {0, -1}},
                       {"sprite", {{"image", "shared/panel.svg"}, {"size", {4, 2.5}}, {"order", 2}}}});
    const char* art[] = {"arrow_down", "arrow_left", "arrow_right", "arrow_up",  "button_round", "heart",
                         "next",       "next_down",  "play",        "play_down", "sparkle",      "star",
                         "star_white", "steam",      "droplet",     "dot"};
    for (int i = 0; i < 57; ++i) {
        float size = 0.4f + 0.1f * static_cast<float>(i % 11);
        // Widths given, heights following each file's shape, as scenes size their art.
        json sprite = {
            {"image", std::string("shared/") + art[i % 16] + ".svg"}, {"size", {size, 0}}, {"order", 10 + i % 5}};
        objects.push_back({{"name", "Piece" + std::to_string(i)},
                           {"position", {-5.0 + 0.6 * (i % 17), -2.6 + 1.3 * (i / 17)}},
                           {"rotation", i % 5 == 0 ? 20 * (i % 3 + 1) : 0},
                           {"sprite", sprite}});
    }
    for (int i = 0; i < 3; ++i)
        objects.push_back({{"name", "Label" + std::to_string(i)},
                           {"position", {-3 + 3 * i, 0.3}},
                           {"text", {{"text", "Well done!"}, {"size", 0.4}, {"order", 30}}}});
    const char* fx[] = {"shared/confetti.svg", "shared/sparkle.svg", "shared/droplet.svg"};
    for (int i = 0; i < 3; ++i)
        objects.push_back({{"name", "Fx" + std::to_string(i)},
                           {"position", {-3 + 3 * i, 0}},
                           {"particles",
                            {{"image", fx[i]},
                             {"burst", 100},
                             {"lifetime", 30},
                             {"speed", 1.5},
                             {"speedSpread", 1},
                             {"spin", i == 0 ? 180 : 0},
                             {"sizeStart", 0.3},
                             {"sizeEnd", 0.15},
                             {"palette", {"#E84A3C", "#FFC93C", "#3DBE5A"}}}}});
    return {{"objects", objects}};
}

/// A world with the busy scene, as the game would hold it.
struct Stage : bench::BenchWorld {
    explicit Stage(const nlohmann::json& scene) : BenchWorld(bench::Classes::Engine) {
        library.instantiateJson(world, scene, "bench.json");
    }
};

void BM_DrawBusyFrame(benchmark::State& state) {
    Stage stage(busyScene());
    for (int i = 0; i < 3; ++i) stage.world.find("Fx" + std::to_string(i))->get<eng::ParticleEffect>()->play();
    for (int i = 0; i < 30; ++i) stage.world.advance(1.0f / 60);  // half a second: the bursts spread out
    eng::OffscreenCanvas canvas(1280, 720);
    eng::SceneRenderer renderer(canvas.renderer(), dataDir() / "scenes" / "art", fontFile(), &stage.world.trace());
    renderer.warm(stage.world);
    renderer.draw(stage.world);
    SDL_RenderFlush(canvas.renderer());
    std::size_t particles = 0;
    for (int i = 0; i < 3; ++i)
        particles += stage.world.find("Fx" + std::to_string(i))->get<eng::ParticleEffect>()->particles.size();
    for (auto _ : state) {
        renderer.draw(stage.world);
        SDL_RenderFlush(canvas.renderer());  // the software renderer draws when flushed
    }
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["rasterised"] = renderer.stats().rasterised;
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

/// A software renderer on a surface in the pixel format of a 24-bit X window.
struct WindowLike {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    WindowLike(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~WindowLike() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_FullScreenCopy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
    WindowLike window(w, h);
    SDL_Texture* t = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(window.renderer, t, nullptr, nullptr);
        SDL_RenderFlush(window.renderer);
    }
    SDL_DestroyTexture(t);
}
BENCHMARK(BM_FullScreenCopy)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

void BM_TurnedSprite(benchmark::State& state) {
    WindowLike window(1280, 720);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 83, 83, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(img, nullptr, 0xFF7CC242u);
    SDL_Texture* t = SDL_CreateTextureFromSurface(window.renderer, img);
    eng::TextureView view{t, eng::nextTextureSerial(), 83, 83, false, {}, {}};
    eng::Painter painter(window.renderer);
    painter.setLayered(false);  // the same frame again would come from the layer
    painter.setTurnCache(state.range(0) != 0);
    eng::Placement at;
    at.origin = {640, 360};
    at.angle = 30;
    const float r = -30 * eng::kDegToRad;
    at.m[0] = std::cos(r), at.m[1] = -std::sin(r), at.m[2] = std::sin(r), at.m[3] = std::cos(r);
    const eng::Piece piece{-41.5f, 41.5f, -41.5f, 41.5f, 0, 1, 0, 1};
    for (auto _ : state) {
        painter.beginFrame();
        for (int i = 0; i < 20; ++i) painter.draw(at, view, piece, {});
        painter.endFrame();
        SDL_RenderFlush(window.renderer);
    }
    state.counters["sprites"] = 20;
    SDL_DestroyTexture(t);
    SDL_FreeSurface(img);
}
BENCHMARK(BM_TurnedSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SceneLoadCold(benchmark::State& state) {
    nlohmann::json scene = busyScene();
    eng::OffscreenCanvas canvas(1280, 720);
    for (auto _ : state) {
        eng::SceneRenderer renderer(canvas.renderer(), dataDir() / "scenes" / "art", fontFile(), nullptr);
        Stage stage(scene);
        renderer.warm(stage.world);
        benchmark::DoNotOptimize(renderer.stats());
    }
}
BENCHMARK(BM_SceneLoadCold)->Unit(benchmark::kMillisecond)->UseRealTime();  // rasterising uses every core

void BM_SceneLoadWarm(benchmark::State& state) {
    nlohmann::json scene = busyScene();
    eng::OffscreenCanvas canvas(1280, 720);
    eng::SceneRenderer renderer(canvas.renderer(), dataDir() / "scenes" / "art", fontFile(), nullptr);
    {
        Stage first(scene);
        renderer.warm(first.world);
    }
    for (auto _ : state) {
        Stage stage(scene);
        renderer.warm(stage.world);
        benchmark::DoNotOptimize(renderer.stats());
    }
    state.counters["rasterised"] = renderer.stats().rasterised;
}
BENCHMARK(BM_SceneLoadWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
