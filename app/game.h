#pragma once
// Wires the engine's backends to the command line and runs the frame loop.

#include <filesystem>

#include "app/options.h"

namespace app {

/// The scenes folder: next to the executable, else ./scenes.
std::filesystem::path findScenesDir();

/// Runs the game; returns the process exit status (0 normal, 1 a walkthrough gave up,
/// 2 unusable arguments or data).
int run(const Options& options);

}  // namespace app
