#pragma once
// Shared set-up of the front-end tests: a TestWorld with every game behaviour, preferences in
// a fresh temporary folder and a recording advertising SDK. What a run keeps lives in the World
// and goes with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/behaviours.h"
#include "frontend/ads/ad_install.h"
#include "frontend/ads/recording_ad_sdk.h"
#include "frontend/exit_dialog.h"
#include "frontend/title_state.h"
#include "tests/support/test_world.h"

namespace test {

class FrontendTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        static int serial = 0;
        prefsDir = std::filesystem::path(::testing::TempDir()) /
                   ("olive-front-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(prefsDir);
        std::filesystem::create_directories(prefsDir);
    }
    void TearDown() override {
        t.reset();
        std::filesystem::remove_all(prefsDir);
    }

    /// A world over `scenes` with the stored values given, as if left by an earlier run.
    TestWorld& makeWorld(const std::map<std::string, int>& stored = {}, bool online = true,
                         std::filesystem::path scenes = OLIVE_SOURCE_DIR "/tests/fixtures/scenes") {
        t = std::make_unique<TestWorld>(std::move(scenes));
        app::registerBehaviours(t->registry);
        if (!stored.empty()) {
            std::ofstream out(prefsDir / "preferences.txt");
            for (auto& [k, v] : stored) out << k << ' ' << v << '\n';
        }
        t->prefs.open(prefsDir / "preferences.txt", &t->world.trace());
        t->platform.setOnline(online);
        t->lines.clear();
        sdk = &static_cast<frontend::ads::RecordingAdSdk&>(
            frontend::ads::install(std::make_unique<frontend::ads::RecordingAdSdk>(), t->world));
        return *t;
    }
    /// The real title scene.
    TestWorld& title(const std::map<std::string, int>& stored = {}, bool online = true) {
        makeWorld(stored, online, OLIVE_SOURCE_DIR "/scenes");
        t->world.loadSceneNow("mainmenu");
        t->frame(kDt);
        return *t;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) t->frame(kDt);
    }
    /// A finger down and up over the object's centre, through the real hit test.
    void tap(const std::string& name) {
        eng::Vec3 p = t->get(name).position();
        t->pointer(eng::PointerEvent::Type::Down, p.x, p.y);
        t->frame(kDt);
        t->pointer(eng::PointerEvent::Type::Up, p.x, p.y);
        t->frame(kDt);
    }
    int count(const std::string& kind, const std::string& text) const {
        auto v = t->of(kind);
        return static_cast<int>(std::count(v.begin(), v.end(), text));
    }
    int countPrefix(const std::string& kind, const std::string& prefix) const {
        int n = 0;
        for (auto& l : t->of(kind)) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    std::filesystem::path prefsDir;
    std::unique_ptr<TestWorld> t;
    frontend::ads::RecordingAdSdk* sdk = nullptr;
};

}  // namespace test
