/*
 * Copies up to `most` input bytes between quotes, escaping each as needed; the limit counts input
 * bytes, so the result can be longer.
 */
#include "engine/core/quote.h"

#include <cstdio>

namespace eng {

std::string quoted(std::string_view text, std::size_t most) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        // Unsigned, since a plain char may be negative and 0xE9 would then print as FFFFFFE9.
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (text.size() > most) out += "...";
    return out;
}

}  // namespace eng
