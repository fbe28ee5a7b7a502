#pragma once
// Reading and writing decimal numbers exactly as std::from_chars and std::to_chars do (plain
// decimal, no leading space or '+', the whole text), for every standard library the game is
// built with: emscripten's libc++ has them for integers only. A test compares these with the
// desktop library's own from_chars/to_chars.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The number the whole of `text` spells, as std::from_chars reads it (general format);
/// nothing when it spells none or is out of range.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

/// The shortest text that reads back as `value`, as std::to_chars(first, last, value) writes
/// it: fixed or scientific notation, whichever is shorter, fixed on a tie.
std::string shortestText(float value);
std::string shortestText(double value);

}  // namespace eng
