#include "engine/core/data_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readPlainFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read a piece at a time, up to a byte past the limit (so a larger file shows as such): a
    // buffer of the limit's size would stay with every file kept, art files included.
    std::string bytes;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    bytes.reserve(static_cast<std::size_t>(ec ? 0 : std::min(size, kMostDataFileBytes) + 1));
    std::array<char, 1 << 16> piece;
    while (bytes.size() <= kMostDataFileBytes) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return std::nullopt;
    if (bytes.size() > kMostDataFileBytes + 1) bytes.resize(kMostDataFileBytes + 1);
    return bytes;
}

std::atomic<DataFileReader> g_reader{nullptr};

}  // namespace

std::optional<std::string> readDataFile(const fs::path& path, std::string* problem) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    const std::string tooLarge = "it is larger than " + std::to_string(kMostDataFileBytes >> 20) + " MB";
    // Where the file is in a folder, what it is is known before it is opened; inside an app
    // package only the reader sees it, and the size is checked on what it read.
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) return refuse("it is not a regular file");
    if (!ec && fs::is_regular_file(st) && fs::file_size(path, ec) > kMostDataFileBytes && !ec) return refuse(tooLarge);
    DataFileReader reader = g_reader.load(std::memory_order_acquire);
    std::optional<std::string> bytes = reader ? reader(path) : readPlainFile(path);
    if (!bytes) return refuse(fs::exists(path, ec) ? "it cannot be read" : "there is no such file");
    if (bytes->size() > kMostDataFileBytes) return refuse(tooLarge);  // it grew, or only the reader could tell
    return bytes;
}

void setDataFileReader(DataFileReader reader) { g_reader.store(reader, std::memory_order_release); }

}  // namespace eng
