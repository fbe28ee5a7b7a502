// Scene data as the loader gets it: any JSON document must either build or fail with a
// DataError; anything else escaping, or a sanitizer report, is a fault.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/behaviours.h"
#include "engine/core/audio.h"
#include "engine/core/errors.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/core/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    static eng::BehaviourRegistry registry = [] {
        eng::BehaviourRegistry r;
        app::registerBehaviours(r);
        return r;
    }();
    eng::FileSceneLibrary library(OLIVE_SOURCE_DIR "/scenes");  // includes and art resolve here
    eng::SilentAudio audio;
    eng::HeadlessPlatform platform(false);
    eng::Preferences prefs;
    eng::World world({&registry, &library, &audio, &platform, &prefs});
    try {
        library.instantiateJson(world, doc, "fuzz.json");
    } catch (const eng::DataError&) {
    }
    world.advance(1.0f / 60);  // the failed load's objects go at the end of the frame
    return 0;
}
