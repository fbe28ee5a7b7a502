// Scene files as the game reads them, bytes and all: any file must either build or fail with
// a DataError (numbers beyond a double's range included); anything else escaping, a number out
// of range in what was built, or a sanitizer report, is a fault.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/behaviours.h"
#include "engine/core/audio.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace fs = std::filesystem;

namespace {

/// A scenes folder of this process: the game's shared pieces, art and sounds, and the file.
const fs::path& scenesDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("olive-fuzz-scenes-" + std::to_string(getpid()));
        fs::create_directories(d);
        for (const char* part : {"shared", "frontend", "art", "sounds"}) {
            std::error_code ec;
            fs::create_directory_symlink(fs::path(OLIVE_SOURCE_DIR "/scenes") / part, d / part, ec);
        }
        return d;
    }();
    return dir;
}

bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= 1e6f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static eng::BehaviourRegistry registry = [] {
        eng::BehaviourRegistry r;
        app::registerBehaviours(r);
        return r;
    }();
    {
        std::ofstream out(scenesDir() / "fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::FileSceneLibrary library(scenesDir());
    eng::SilentAudio audio;
    eng::HeadlessPlatform platform(false);
    eng::Preferences prefs;
    eng::World world({&registry, &library, &audio, &platform, &prefs});
    try {
        library.instantiate(world, "fuzz");
        // What was built holds only numbers the loader allows.
        for (eng::Object* o : world.objects()) {
            eng::Vec3 p = o->localPosition(), s = o->localScale();
            if (!sane(p.x) || !sane(p.y) || !sane(p.z) || !sane(s.x) || !sane(s.y) || !sane(s.z)) std::abort();
        }
    } catch (const eng::DataError&) {}
    world.advance(1.0f / 60);  // the failed load's objects go at the end of the frame
    return 0;
}
