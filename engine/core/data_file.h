#pragma once
// The game's data files (scenes, art, walkthroughs) are read through SDL's file functions, as
// its sounds and font are, so the same code reads them from a folder on the desktop, from
// the browser's preloaded files, and from inside an app package on a phone.

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

/// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readDataFile(const std::filesystem::path& path);

}  // namespace eng
