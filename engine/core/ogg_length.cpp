#include "engine/core/ogg_length.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

namespace eng {

namespace {

std::uint64_t littleEndian(std::string_view data, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return v;
}

// An Ogg page header is 27 bytes and a segment table; the first page's packet is the Vorbis
// identification header: 0x01 "vorbis", version (4), channels (1), sample rate (4).
constexpr std::size_t kPageHeader = 27;

}  // namespace

std::optional<double> oggVorbisSeconds(std::string_view data) {
    if (data.size() < kPageHeader || data.substr(0, 4) != "OggS") return std::nullopt;
    std::size_t segments = static_cast<unsigned char>(data[26]);
    std::size_t packet = kPageHeader + segments;
    if (data.size() < packet + 16 || data.substr(packet, 7) != "\x01vorbis") return std::nullopt;
    std::uint64_t rate = littleEndian(data, packet + 12, 4);
    if (rate == 0) return std::nullopt;
    std::size_t last = data.rfind("OggS");
    if (last == std::string_view::npos || data.size() < last + 14) return std::nullopt;
    std::uint64_t granule = littleEndian(data, last + 6, 8);
    if (granule == ~std::uint64_t{0}) return std::nullopt;  // a page on which no packet ends
    return static_cast<double>(granule) / static_cast<double>(rate);
}

std::optional<double> oggVorbisFileSeconds(const std::filesystem::path& file) {
    // Read in one piece: a stream copied through its buffer goes a byte at a time, which in
    // the browser made a scene with spoken lines take 100 ms more to load.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > std::numeric_limits<std::streamsize>::max()) return std::nullopt;
    std::string all(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(all.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return oggVorbisSeconds(all);
}

}  // namespace eng
