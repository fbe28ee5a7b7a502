#include "engine/core/data_file.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

std::optional<std::string> readPlainFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

std::atomic<DataFileReader> g_reader{nullptr};

}  // namespace

std::optional<std::string> readDataFile(const std::filesystem::path& path) {
    DataFileReader reader = g_reader.load(std::memory_order_acquire);
    return reader ? reader(path) : readPlainFile(path);
}

void setDataFileReader(DataFileReader reader) { g_reader.store(reader, std::memory_order_release); }

}  // namespace eng
