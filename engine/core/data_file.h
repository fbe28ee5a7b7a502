#pragma once
// The game's data files (scenes, art, walkthroughs) are read through SDL's file functions, as
// its sounds and font are, so the same code reads them from a folder on the desktop, from
// the browser's preloaded files, and from inside an app package on a phone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

/// No data file of the game is larger (the largest scene is about 24 KB, the largest picture
/// a few hundred); a larger one is refused before it is read.
inline constexpr std::uintmax_t kMostDataFileBytes = 4 * 1024 * 1024;

/// The whole file, or nothing when it cannot be opened or read, is not a regular file (a pipe
/// would never end) or is larger than `kMostDataFileBytes`; then `problem`, when given, says
/// which, as "it is ...".
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::string* problem = nullptr);

}  // namespace eng
