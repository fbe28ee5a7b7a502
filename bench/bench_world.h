#pragma once
// What the benchmark files share: where the built game's data is (the build links scenes/
// and copies the font next to the executables), and a world wired as app::run wires it
// headless, without a window.

#include <filesystem>

#include "app/behaviours.h"
#include "engine/core/audio.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "frontend/ads/ad_install.h"

namespace bench {

/// The folder that holds scenes/ and fonts/: beside the executable, one up, or here.
inline std::filesystem::path dataDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (const fs::path& dir : {exe, exe.parent_path(), fs::current_path()})
        if (fs::is_directory(dir / "scenes" / "art", ec)) return dir;
    return fs::current_path();
}

inline std::filesystem::path scenesDir() { return dataDir() / "scenes"; }

inline std::filesystem::path fontFile() {
    std::filesystem::path copied = dataDir() / "fonts" / "Andika-Regular.ttf";
    std::error_code ec;
    return std::filesystem::exists(copied, ec)
               ? copied
               : std::filesystem::path("/usr/share/fonts/truetype/andika/Andika-Regular.ttf");
}

/// Which behaviour classes the world knows.
enum class Classes {
    Engine,  // the engine's own only (a scene built by the benchmark itself)
    Game,  // every game class, the test advertisements and random numbers seeded with 1
};

/// A 1280x720 world over the game's scenes folder with silent sound, an online headless
/// platform, preferences in memory and the animation step, as the game holds one.
struct BenchWorld {
    explicit BenchWorld(Classes classes) {
        if (classes == Classes::Game) {
            app::registerBehaviours(registry);
            frontend::ads::install("test", world);
            world.random().seed(1);
        } else {
            eng::registerEngineBehaviours(registry);
        }
        world.setViewport(eng::Viewport::fit(1280, 720));
        eng::installAnimation(world);
    }

    eng::BehaviourRegistry registry;
    eng::FileSceneLibrary library{scenesDir()};
    eng::SilentAudio audio;
    eng::HeadlessPlatform platform{true};
    eng::Preferences prefs;
    eng::World world{{&registry, &library, &audio, &platform, &prefs}};
};

}  // namespace bench
