/*
 * Decides by length, characters and scheme whether a link may be opened, and turns a link into
 * short text for a log line.
 */
#include "engine/core/link.h"

#include <array>
#include <cctype>

namespace eng {

bool isOpenableLink(std::string_view link) {
    static constexpr std::array<std::string_view, 3> kSchemes{"market://", "https://", "http://"};
    if (link.size() > 4096) return false;
    for (char c : link) {
        auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are refused too, so non-ASCII text in a link has to be
        // percent-encoded.
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    for (std::string_view scheme : kSchemes) {
        if (link.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(link[i])) == scheme[i];
        if (same) return true;
    }
    return false;
}

std::string printableLink(std::string_view link) {
    constexpr std::size_t kShown = 300;
    std::string out;
    for (char c : link.substr(0, kShown)) {
        auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7f ? '?' : c;
    }
    if (link.size() > kShown) out += "...";
    return out;
}

}  // namespace eng
