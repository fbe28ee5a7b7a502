#include "engine/audio/ogg_check.h"

#include <array>
#include <cstdint>

namespace eng {

namespace {

/// The page checksum of the Ogg format: CRC-32, polynomial 0x04C11DB7, no reflection.
std::uint32_t pageChecksum(const std::string& bytes, std::size_t begin, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        auto b = static_cast<std::uint8_t>(bytes[begin + i]);
        if (i >= 22 && i < 26) b = 0;  // the checksum field itself counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    }
    return crc;
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

std::string oggFault(const std::string& bytes) {
    std::size_t at = 0, pages = 0;
    bool ended = false;
    while (at < bytes.size()) {
        std::string where = "page " + std::to_string(pages + 1) + " (byte " + std::to_string(at) + ")";
        bool nextStream = bytes.size() - at >= 27 && (static_cast<std::uint8_t>(bytes[at + 5]) & 0x02) != 0;  // chained
        if (ended && !nextStream) return "bytes follow the end of the stream at byte " + std::to_string(at);
        if (bytes.size() - at < 27) return where + " is cut off";
        if (bytes.compare(at, 4, "OggS") != 0) return where + " is not an Ogg page";
        std::size_t segments = static_cast<std::uint8_t>(bytes[at + 26]);
        if (bytes.size() - at < 27 + segments) return where + " is cut off";
        std::size_t size = 27 + segments;
        for (std::size_t s = 0; s < segments; ++s) size += static_cast<std::uint8_t>(bytes[at + 27 + s]);
        if (bytes.size() - at < size) return where + " is cut off: the file is cut short";
        if (pageChecksum(bytes, at, size) != le32(bytes, at + 22)) return where + " is damaged (its checksum does not match)";
        ended = (static_cast<std::uint8_t>(bytes[at + 5]) & 0x04) != 0;
        at += size;
        ++pages;
    }
    if (pages == 0) return "it is empty";
    if (!ended) return "the stream has no last page: the file is cut short";
    return {};
}

}  // namespace eng
