#pragma once
// The game's data files (scenes, art, walkthroughs) are read through one reader, so the same
// code reads them from a folder on the desktop, from the browser's preloaded files, and from
// inside an app package on a phone. The platform layer installs SDL's file functions
// (engine/platform/sdl_data_file.h) at start-up; until then, and in tests and tools, files are
// read from the file system directly.

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

/// The whole file, or nothing when it cannot be opened or read. Safe from any thread.
std::optional<std::string> readDataFile(const std::filesystem::path& path);

using DataFileReader = std::optional<std::string> (*)(const std::filesystem::path& path);
/// Makes `reader` the one readDataFile uses (nullptr: the file system directly). Called at
/// start-up, before any thread reads.
void setDataFileReader(DataFileReader reader);

}  // namespace eng
