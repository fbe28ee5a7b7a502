#pragma once
// Helpers of the end-to-end runs: the scene order of a whole game (the game's own chain) and
// what a trace says. A run starts only when every scene of the loop has its data
// (test::sceneFilesExist).

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_chain.h"
#include "tests/platform/olive_process.h"
#include "tests/support/scene_files.h"

namespace e2e {

/// The scenes of one loop, in the order a child plays them: the game's own chain of scenes
/// (scenes/chain.json). Throws DataError when it cannot be read.
inline const std::vector<std::string>& loop() {
    static const std::vector<std::string> scenes = eng::SceneChain::read(test::shippedScenes()).scenes();
    return scenes;
}

/// The TEXT of every trace line of one KIND, in order.
inline std::vector<std::string> traceOf(const std::string& out, const std::string& kind) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string time, k;
        words >> time >> k;
        if (k != kind) continue;
        std::string text;
        std::getline(words, text);
        found.push_back(text.empty() ? text : text.substr(1));
    }
    return found;
}

/// The scenes an autoplay visits when it starts at the title screen: one loop, Home back to
/// the title, a second loop, Replay straight to "farming", and so on, `count` scenes long.
inline std::vector<std::string> expectedVisits(std::size_t count) {
    std::vector<std::string> v;
    for (int round = 0; v.size() < count; ++round)
        for (std::size_t i = (round >= 2 && round % 2 == 0) ? 1 : 0; i < loop().size() && v.size() < count; ++i)
            v.push_back(loop()[i]);
    return v;
}

}  // namespace e2e
