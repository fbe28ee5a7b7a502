#pragma once
// Wires the engine's backends to the command line and runs the frame loop.
//
// One frame of the loop: the window's events (with a window), the walkthrough's input (with
// --play), world.advance(dt), due screenshots, then drawing and presenting (with a window).
// The frame time is --dt when given, else 1/60 s headless and the measured real time (capped
// at 1/3 s) with a window. While the app is in the background no frame runs; a walkthrough
// still takes its steps (at the fixed frame time), so that it can bring the app back.

#include <filesystem>
#include <memory>
#include <optional>

#include "app/options.h"

namespace eng {
class World;
}

namespace app {

/// The window's title.
inline constexpr const char* kTitle = "Olive Oil Factory";

/// The scenes folder: next to the executable, else ./scenes.
std::filesystem::path findScenesDir();
/// The game's font: fonts/Andika-Regular.ttf next to the executable, else the system's copy.
std::filesystem::path findFontFile();

/// One run of the game, advanced a frame at a time by the platform's loop: the desktop's own
/// (run() below) or the browser's animation frames.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Builds the world, the backends and the display and loads the first scene. An exit
    /// status when the run cannot start (after one line on standard error), else nothing.
    /// `prefsFile`, when given, is where preferences are kept instead of --prefs's folder.
    std::optional<int> start(const Options& options, const std::filesystem::path& prefsFile = {});
    /// Runs one frame. The exit status once the run has ended, else nothing.
    std::optional<int> frame();
    eng::World& world();
    /// How many pictures the window has shown (a scene's first waits for its art).
    long picturesShown() const;
    /// Whether the window shows the current scene: not while a scene start is held for its art
    /// (the last picture stays, or, before the first, the page's loading cover).
    bool showsTheScene() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

/// Runs the game; returns the process exit status: 0 normal, 1 a walkthrough gave up,
/// 2 unusable arguments or data, a screenshot that cannot be written, or no window to open.
int run(const Options& options);

}  // namespace app
