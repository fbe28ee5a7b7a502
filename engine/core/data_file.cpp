#include "engine/core/data_file.h"

#include <SDL.h>

namespace eng {

namespace fs = std::filesystem;

std::optional<std::string> readDataFile(const fs::path& path, std::string* problem) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // Where the file is in a folder, what it is is known before it is opened; inside an app
    // package only SDL sees it, and the size is checked as it is read.
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) return refuse("it is not a regular file");
    if (!ec && fs::is_regular_file(st) && fs::file_size(path, ec) > kMostDataFileBytes && !ec)
        return refuse("it is larger than " + std::to_string(kMostDataFileBytes >> 20) + " MB");
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return refuse(fs::exists(path, ec) ? "it cannot be read" : "there is no such file");
    std::string bytes;
    char buf[16384];
    // SDL tells the end of a file and a failed read apart by neither: both end the text, and
    // a file cut short fails to parse where it is used.
    for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;) {
        bytes.append(buf, n);
        if (bytes.size() > kMostDataFileBytes) {
            SDL_RWclose(rw);
            return refuse("it is larger than " + std::to_string(kMostDataFileBytes >> 20) + " MB");
        }
    }
    SDL_RWclose(rw);
    return bytes;
}

}  // namespace eng
