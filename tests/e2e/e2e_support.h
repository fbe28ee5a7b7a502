#pragma once
// Helpers of the end-to-end runs: the scene order of a whole game and what a trace says. A run
// starts only when every scene of the loop has its data (test::sceneFilesExist).

#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/olive_process.h"
#include "tests/support/scene_files.h"

namespace e2e {

/// The scenes of one loop, in the order a child plays them.
inline const std::vector<std::string> kLoop{"mainmenu",      "farming",       "drivig",     "separatleaves", "washing",
                                            "oilextraction", "fillingbottel", "BottelCover", "packing",       "final"};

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
    for (int loop = 0; v.size() < count; ++loop)
        for (std::size_t i = (loop >= 2 && loop % 2 == 0) ? 1 : 0; i < kLoop.size() && v.size() < count; ++i) v.push_back(kLoop[i]);
    return v;
}

}  // namespace e2e
