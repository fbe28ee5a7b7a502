// How much a frame of tweening costs: our TweenManager on its own, beside the tweeny library
// doing the same interpolation, and inside a whole world frame.

#include <benchmark/benchmark.h>

// tweeny uses the fixed-width types without including them, which GCC 12 no longer forgives.
#include <cstddef>
#include <cstdint>
#include <tweeny/tweeny.h>

#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"

namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60;
constexpr int kTweens = 10000;
// Long enough that no tween ends while it is being measured.
constexpr float kEndless = 1e6f;

struct Stage {
    BehaviourRegistry registry;
    SilentAudio audio;
    HeadlessPlatform platform;
    Preferences prefs;
    World world{Services{&registry, nullptr, &audio, &platform, &prefs}};
};

Vec3 targetFor(int i) { return {static_cast<float>(i % 97), static_cast<float>(i % 13) - 6, 1}; }

// Ours: every tween moves its own object on three axes with the default easeOutExpo.
void BM_AdvanceTweens(benchmark::State& state) {
    Stage s;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) moveTo(s.world.create("Olive"), Tween().setPosition(targetFor(i)).setTime(kEndless));
    s.world.tweens().advance(kFrame);  // past the start, so only running is measured
    for (auto _ : state) s.world.tweens().advance(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AdvanceTweens)->Arg(kTweens);

// tweeny: the same three floats and curve, stepped one frame each and written out as an object
// would be. Durations are 16-bit frame counts there, so the tweens are rewound now and then.
void BM_TweenyAdvance(benchmark::State& state) {
    using ThreeFloats = tweeny::tween<float, float, float>;
    const int n = static_cast<int>(state.range(0));
    std::vector<ThreeFloats> tweens;
    tweens.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec3 to = targetFor(i);
        tweens.push_back(
            tweeny::from(0.0f, 0.0f, 0.0f).to(to.x, to.y, to.z).during(60000).via(tweeny::easing::exponentialOut));
    }
    std::vector<Vec3> placed(static_cast<std::size_t>(n));
    int frames = 0;
    for (auto _ : state) {
        if (++frames == 50000) {
            frames = 0;
            for (ThreeFloats& t : tweens) t.seek(std::int32_t{0}, true);
        }
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            const auto& v = tweens[i].step(1u);
            placed[i] = {v[0], v[1], v[2]};
        }
        benchmark::DoNotOptimize(placed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenyAdvance)->Arg(kTweens);

// A whole frame of a busy scene: 1,000 objects, half of them tweening.
void BM_FrameThousandObjects(benchmark::State& state) {
    Stage s;
    for (int i = 0; i < 1000; ++i) {
        Object& o = s.world.create("Leaf");
        if (i % 2 == 0) moveTo(o, Tween().setPosition(targetFor(i)).setTime(kEndless));
    }
    s.world.advance(kFrame);
    for (auto _ : state) s.world.advance(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameThousandObjects);

// The side-by-side workload's update (LOVE does it in about 0.9 ms a frame): 10,000 star
// sprites, each moved by its own looping 2 s easeOutElastic tween, in a world with the render
// layer's animation step, one whole frame at a time with nothing drawn.
void BM_TenThousandTweenedSprites(benchmark::State& state) {
    Stage s;
    installAnimation(s.world);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Object& star = s.world.create("Star" + std::to_string(i));
        star.setPosition({static_cast<float>(i % 89) / 8 - 5, static_cast<float>(i % 53) / 10 - 2.5f, 0});
        star.add<Sprite>().image = "shared/star.svg";
        moveTo(
            star,
            Tween().setPosition(targetFor(i) * 0.1f).setTime(2).setEase(Ease::EaseOutElastic).setLoop(LoopType::Loop));
    }
    s.world.advance(kFrame);  // every tween started
    for (auto _ : state) s.world.advance(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TenThousandTweenedSprites)->Arg(kTweens)->Unit(benchmark::kMillisecond);

}  // namespace
