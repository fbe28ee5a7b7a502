/*
 * Reads network interface states from sysfs until one counts as connected.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/platform.h"

namespace eng {

bool detectNetwork() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec, a directory that cannot be opened gives an empty walk, hence false.
    for (auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string s;
        if (state >> s && (s == "up" || s == "unknown")) return true;
    }
    return false;
}

}  // namespace eng
