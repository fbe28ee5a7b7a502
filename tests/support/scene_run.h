#pragma once
// What the scene tests share: the built game run over a scene's shipped walkthrough, with its
// trace read back into lines, and walkthroughs played into a test world through the real input
// path, either as inline lines or a slice of a shipped file at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/walkthrough.h"
#include "tests/platform/olive_process.h"
#include "tests/support/test_world.h"

namespace test {

/// The shipped walkthrough of a scene: scenes/walkthroughs/SCENE.play.
inline std::string walkthroughOf(const std::string& scene) {
    return OLIVE_SOURCE_DIR "/scenes/walkthroughs/" + scene + ".play";
}

/// One line of the built game's trace, which it prints as "TIME KIND TEXT".
struct TraceLine {
    double time = 0;
    std::string kind, text;
};

/// The lines of a trace, in order.
inline std::vector<TraceLine> parseTrace(const std::string& out) {
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::istringstream words(l);
        TraceLine line;
        words >> line.time >> line.kind;
        std::getline(words, line.text);
        if (!line.text.empty() && line.text[0] == ' ') line.text.erase(0, 1);
        lines.push_back(line);
    }
    return lines;
}

/// One run of the built game: the exit status and output, and the trace read back.
struct SceneRun : OliveRun {
    std::vector<TraceLine> trace;

    /// The texts of the lines of one kind, in order.
    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> texts;
        for (const TraceLine& l : trace)
            if (l.kind == kind) texts.push_back(l.text);
        return texts;
    }
    /// Every line as "KIND TEXT" ("KIND" alone when it has no text), the time left off.
    std::vector<std::string> withoutTimes() const {
        std::vector<std::string> lines;
        for (const TraceLine& l : trace) lines.push_back(l.text.empty() ? l.kind : l.kind + " " + l.text);
        return lines;
    }
    /// True when some line reads `line` ("KIND TEXT").
    bool has(const std::string& line) const {
        std::vector<std::string> all = withoutTimes();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
};

/// Runs the built game headless from `scene` over the scene's shipped walkthrough, with the
/// trace on, the preferences kept in `prefs`, the random numbers seeded with `seed` and the
/// network reported on or off.
inline SceneRun runWalkthrough(const std::string& scene, const TempDir& prefs, const std::string& seed,
                               bool online = true) {
    OliveRun run = runOlive({"--headless", "--scene", scene, "--play", walkthroughOf(scene), "--trace", "--prefs",
                             prefs.path().string(), "--seed", seed, "--network", online ? "on" : "off"});
    std::vector<TraceLine> trace = parseTrace(run.out);
    return SceneRun{std::move(run), std::move(trace)};
}

/// Plays walkthrough lines given inline into the test world, one frame of `dt` after each
/// step. Fails when an action gives up, or when the lines are not done after 7200 frames
/// (two minutes at 60 a second).
inline void playLines(TestWorld& t, const std::string& lines, float dt = 1.0f / 60) {
    app::WalkthroughPlayer player(app::parseWalkthrough(lines, "test.play"), "test.play");
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        ASSERT_TRUE(player.step(t.world, dt)) << player.failure();
        t.frame(dt);
    }
    ASSERT_TRUE(player.finished());
}

/// A test world over the game's scenes with a shipped walkthrough to play a slice at a time:
/// each playTo goes on from where the last one stopped. The scene is loaded by whoever
/// derives from it.
struct WalkthroughScene {
    static constexpr float kFrame = 1.0f / 60;

    explicit WalkthroughScene(std::string walkthrough)
        : file(std::move(walkthrough)), actions(app::loadWalkthrough(file)) {}

    /// Plays on from where the last call stopped up to (not including) action `to`.
    void playTo(std::size_t to) {
        std::vector<app::Action> slice(actions.begin() + static_cast<std::ptrdiff_t>(played),
                                       actions.begin() + static_cast<std::ptrdiff_t>(to));
        played = to;
        app::WalkthroughPlayer player(slice, file);
        while (!player.finished()) {
            ASSERT_TRUE(player.step(t.world, kFrame)) << player.failure();
            t.frame(kFrame);
        }
    }
    /// Index of the n-th (from 1) tap on `name`; the end of the walkthrough when there is none.
    std::size_t tap(const std::string& name, int n = 1) const {
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i].kind == app::Action::Kind::Tap && actions[i].name == name && --n == 0) return i;
        return actions.size();
    }

    TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    std::string file;
    std::vector<app::Action> actions;
    std::size_t played = 0;
};

}  // namespace test
