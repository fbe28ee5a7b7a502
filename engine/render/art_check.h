#pragma once
// Checks of art and font files as a whole, for the scene checker: the game itself draws what
// it can of a broken file, silently, so the faults are found before play.

#include <filesystem>
#include <string>

namespace eng {

/// Where an SVG text's markup stops making sense (an element left open, a tag cut off, text
/// after the picture); empty when it parses to its end.
std::string svgMarkupFault(const std::string& text);

/// Why an SVG text would not show as drawn: it does not parse to its end (an element left
/// open, a tag cut off, text after the picture) or it draws nothing. Empty when it is fine.
std::string svgFault(const std::string& text);

/// Why a font file cannot be used for the game's text: it does not open, or some printable
/// ASCII letter cannot be drawn from it. Empty when it is fine.
std::string fontFault(const std::filesystem::path& file);

}  // namespace eng
