#pragma once
// The game's data files (scenes, art, walkthroughs) are read through one reader, so the same
// code reads them from a folder on the desktop, from the browser's preloaded files, and from
// inside an app package on a phone. The platform layer installs SDL's file functions
// (engine/platform/sdl_data_file.h) at start-up; until then, and in tests and tools, files are
// read from the file system directly.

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
/// which, as "it is ...". Safe from any thread.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::string* problem = nullptr);

/// A reader gives the file's bytes, at most `kMostDataFileBytes` and one (so that a larger
/// file is seen as such), or nothing when it cannot be read.
using DataFileReader = std::optional<std::string> (*)(const std::filesystem::path& path);
/// Makes `reader` the one readDataFile uses (nullptr: the file system directly). Called at
/// start-up, before any thread reads.
void setDataFileReader(DataFileReader reader);

}  // namespace eng
