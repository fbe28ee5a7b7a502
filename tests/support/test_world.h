#pragma once
// A small world for tests: memory-only preferences, silent sound, a fixed network answer, the
// engine's behaviours plus whatever a test registers, every trace line kept, and the frame as
// the game runs it: the animation step (animators, their events, particles) is installed.

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "app/behaviours.h"
#include "engine/core/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"

namespace test {

/// A behaviour that records every call it receives as "Object.operation[:n]".
struct Recorder : eng::Script<Recorder> {
    static inline std::vector<std::string>* sink = nullptr;
    static void operations(eng::Operations<Recorder>& ops) {
        ops.add("ping", &Recorder::ping).add("pong", &Recorder::pong).add("number", &Recorder::number);
    }
    void note(const std::string& what) {
        if (sink) sink->push_back(object().name() + "." + what);
    }
    void ping() { note("ping"); }
    void pong() { note("pong"); }
    void number(int n) { note("number:" + std::to_string(n)); }
    void Awake() override { note("Awake"); }
    void Start() override { note("Start"); }
    void OnMouseDown() override { note("down"); }
    void OnMouseDrag() override { note("drag"); }
    void OnMouseUp() override { note("up"); }
    void OnTriggerEnter(eng::Object& other) override { note("enter:" + other.name()); }
    void OnDisable() override { note("disable"); }
};

class TestWorld {
public:
    explicit TestWorld(std::filesystem::path scenesDir = OLIVE_SOURCE_DIR "/tests/fixtures/scenes")
        : library(std::move(scenesDir)), world({&registry, &library, &audio, &platform, &prefs}) {
        app::registerBehaviours(registry);  // every class the game's scene data may name
        registry.add<Recorder>("Recorder");
        world.trace().setSink([this](double, std::string_view kind, std::string_view text) {
            lines.push_back(std::string(kind) + (text.empty() ? "" : " ") + std::string(text));
        });
        world.setViewport(eng::Viewport::fit(1280, 720));
        eng::installAnimation(world);
    }

    /// Builds objects from inline scene data.
    void build(const nlohmann::json& objects) {
        library.instantiateJson(world, nlohmann::json{{"objects", objects}}, "test.json");
    }
    eng::Object& spawn(const std::string& name) { return world.create(name); }
    eng::Object& get(const std::string& name) { return world.require(name); }
    /// Advances by the whole number of frames of `dt` nearest to `seconds` (2 s at 1/60 s is
    /// 120 frames). Frames are counted, not frame times summed: a float sum drifts a frame off.
    void advance(float seconds, float dt = 1.0f / 60) {
        long frames = std::lround(static_cast<double>(seconds) / static_cast<double>(dt));
        for (long i = 0; i < frames; ++i) world.advance(dt);
    }
    void frame(float dt = 1.0f / 60) { world.advance(dt); }
    /// Trace lines of one kind, text only.
    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
            else if (l == kind) out.push_back("");
        return out;
    }
    /// Presses at a world point (screen conversion included), as a finger would.
    void pointer(eng::PointerEvent::Type type, float x, float y) {
        world.input().push({type, world.worldToScreen({x, y, 0}), 0});
    }

    eng::BehaviourRegistry registry;
    eng::FileSceneLibrary library;
    eng::SilentAudio audio;
    eng::HeadlessPlatform platform;
    eng::Preferences prefs;
    eng::World world;
    std::vector<std::string> lines;
};

}  // namespace test
