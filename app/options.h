#pragma once
// The command line of `olive`.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// The shortest fixed frame time `--dt` takes, in seconds.
inline constexpr double kMinFrameTime = 1.0 / 1000;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool headless = false;
    std::string scene = "mainmenu";
    std::string prefsDir;  ///< empty: the platform's per-user folder
    std::string artCache;  ///< empty: the user's cache folder; "off": none
    std::optional<bool> network;  ///< unset: detected
    std::string ads = "test";  ///< the advertising stand-in: test, off or fail
    std::optional<double> dt;  ///< unset: 1/60 headless, real time with a window
    std::optional<double> seconds;
    std::string play;
    bool autoplay = false;
    std::optional<double> abuse;  ///< with --autoplay: random play at each scene start
    bool trace = false;
    std::vector<std::pair<double, std::string>> screenshots;
    int width = 1280, height = 720;
    bool sizeGiven = false;
    std::optional<std::uint64_t> seed;
    bool help = false;
};

/// Parses the arguments after the program name; throws UsageError saying what is wrong.
Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
