#include "engine/core/data_file.h"

#include <atomic>
#include <fstream>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readPlainFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(kMostDataFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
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
