#include "app/game.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/behaviours.h"
#include "app/walkthrough.h"
#include "engine/audio/audio.h"
#include "engine/core/errors.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace app {

namespace fs = std::filesystem;

fs::path findScenesDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::is_directory(exe.parent_path() / "scenes", ec)) return exe.parent_path() / "scenes";
    return fs::current_path() / "scenes";
}

static void printTrace(double t, std::string_view kind, std::string_view text) {
    if (text.empty()) std::printf("%.3f %.*s\n", t, static_cast<int>(kind.size()), kind.data());
    else std::printf("%.3f %.*s %.*s\n", t, static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()), text.data());
}

int run(const Options& o) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::optional<WalkthroughPlayer> player;
    if (!o.play.empty()) {
        try {
            player.emplace(loadWalkthrough(o.play), o.play);
        } catch (const eng::DataError& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    }

    eng::BehaviourRegistry registry;
    registerBehaviours(registry);
    eng::FileSceneLibrary scenes(findScenesDir());
    eng::SilentAudio audio;
    eng::HeadlessPlatform platform(o.network.value_or(eng::detectNetwork()));
    fs::path prefsDir = o.prefsDir.empty() ? eng::defaultPreferencesDir() : fs::path(o.prefsDir);

    eng::Preferences prefs;
    eng::World world({&registry, &scenes, &audio, &platform, &prefs});
    if (o.trace) world.trace().setSink(printTrace);
    else world.trace().setSink([](double, std::string_view kind, std::string_view text) {
        if (kind == "error") std::cerr << text << "\n";
    });
    prefs.open(prefsDir / "preferences.txt", &world.trace());
    world.random().seed(o.seed.value_or(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    world.setViewport(eng::Viewport::fit(static_cast<float>(o.width), static_cast<float>(o.height)));

    try {
        world.loadSceneNow(o.scene);
    } catch (const eng::DataError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    const float dt = static_cast<float>(o.dt.value_or(1.0 / 60.0));
    for (;;) {
        if (player && !player->step(world, dt)) {
            std::cerr << player->failure() << "\n";
            return 1;
        }
        if (world.quitRequested()) break;
        bool timeUp = o.seconds && world.time() + 1e-9 >= *o.seconds;
        if (player ? player->finished() && (!o.seconds || timeUp) : timeUp) break;
        try {
            world.advance(dt);
        } catch (const eng::DataError& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace app
