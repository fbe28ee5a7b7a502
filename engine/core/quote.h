#pragma once
// Outside input quoted in an error line: short, and escaped so that a binary file or a very
// long line cannot spoil the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// `text` in double quotes with `"`, `\` and bytes outside printable ASCII written as `\"`,
/// `\\`, `\n`, `\t` or `\xNN`; cut after `most` bytes of input, marked with `...` after the quote.
std::string quoted(std::string_view text, std::size_t most = 40);

}  // namespace eng
