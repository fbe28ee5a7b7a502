#pragma once
// The game's spoken lines as the tests know them: every line of tools/sounds/lines.txt, by the
// name its sound object has in a trace ("amazing", or "tap-the-mole" for say/tap-the-mole.ogg),
// with its length read from the committed clip.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/core/ogg_length.h"

namespace test {

struct SpokenLine {
    std::string file, text;
    double seconds = 0;
    bool instruction = false;  ///< a step's instruction (say/...), not praise or the level start
};

/// Every line of tools/sounds/lines.txt by its trace name. A line without its clip fails the test.
inline const std::map<std::string, SpokenLine>& spokenLines() {
    static const std::map<std::string, SpokenLine> lines = [] {
        std::map<std::string, SpokenLine> found;
        std::ifstream in(OLIVE_SOURCE_DIR "/tools/sounds/lines.txt");
        EXPECT_TRUE(in) << "tools/sounds/lines.txt cannot be read";
        for (std::string l; std::getline(in, l);) {
            if (l.empty() || l[0] == '#') continue;
            std::size_t colon = l.find(": ");
            if (colon == std::string::npos) continue;
            SpokenLine s{l.substr(0, colon), l.substr(colon + 2)};
            s.instruction = s.file.rfind("say/", 0) == 0;
            std::string name = s.file.substr(s.instruction ? 4 : 0);
            name = name.substr(0, name.size() - 4);
            auto secs = eng::oggVorbisFileSeconds(OLIVE_SOURCE_DIR "/scenes/sounds/" + s.file);
            EXPECT_TRUE(secs.has_value()) << s.file << " is missing or not Ogg Vorbis";
            s.seconds = secs.value_or(0);
            found[name] = s;
        }
        return found;
    }();
    return lines;
}

/// True when `soundName` is a step's instruction line.
inline bool isInstruction(const std::string& soundName) {
    auto it = spokenLines().find(soundName);
    return it != spokenLines().end() && it->second.instruction;
}

}  // namespace test
