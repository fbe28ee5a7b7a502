#include "engine/platform/sdl_data_file.h"

#include <SDL.h>

#include "engine/core/data_file.h"

namespace eng {

namespace {

std::optional<std::string> readThroughSdl(const std::filesystem::path& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string bytes;
    char buf[16384];
    // SDL tells the end of a file and a failed read apart by neither: both end the text, and
    // a file cut short fails to parse where it is used.
    // Past the largest a data file may be, the rest is not read.
    for (size_t n; bytes.size() <= kMostDataFileBytes && (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;)
        bytes.append(buf, n);
    SDL_RWclose(rw);
    return bytes;
}

}  // namespace

void useSdlDataFiles() { setDataFileReader(&readThroughSdl); }

}  // namespace eng
