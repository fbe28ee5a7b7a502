#pragma once
// Wires the engine's backends to the command line and runs the frame loop.
//
// One frame of the loop: the window's events (with a window), the walkthrough's input (with
// --play), world.advance(dt), due screenshots, then drawing and presenting (with a window).
// The frame time is --dt when given, else 1/60 s headless and the measured real time (capped
// at 1/3 s) with a window. While the app is in the background no frame runs; a walkthrough
// still takes its steps (at the fixed frame time), so that it can bring the app back.

#include <filesystem>

#include "app/options.h"

namespace app {

/// The window's title.
inline constexpr const char* kTitle = "Olive Oil Factory";

/// The scenes folder: next to the executable, else ./scenes.
std::filesystem::path findScenesDir();
/// The game's font: fonts/Andika-Regular.ttf next to the executable, else the system's copy.
std::filesystem::path findFontFile();

/// Runs the game; returns the process exit status: 0 normal, 1 a walkthrough gave up,
/// 2 unusable arguments or data, a screenshot that cannot be written, or no window to open.
int run(const Options& options);

}  // namespace app
