#pragma once
// What the renderer reads from an SVG file's text itself: the size its root states, and the
// same picture cut to a band of rows, so one big image can be rasterised on several cores.

#include <optional>
#include <string>

namespace eng {

struct SvgRoot {
    float width = 0, height = 0;  ///< the stated size (the viewBox size when none is stated)
    float boxX = 0, boxY = 0, boxW = 0, boxH = 0;  ///< the viewBox (the stated size when there is none)
    bool bandable = false;  ///< the root allows cutting into bands (see svgBand)
};

/// The root `<svg>` tag's size; zero size when it states neither a usable size nor a viewBox.
SvgRoot svgRoot(const std::string& text);

/// The text of a file showing only rows `top`..`top + rows` (in pixels) of the picture as
/// rasterised `pixelWidth` wide; nothing when the root does not allow it.
std::optional<std::string> svgBand(const std::string& text, const SvgRoot& root, int pixelWidth, int top, int rows);

/// The same picture stretched to `aspect` (width over height): the stated width stays, the height
/// follows, and the drawing is scaled to fill it. The result can be cut into bands as the
/// original could; nothing when the root states no usable size or has no closing tag.
std::optional<std::string> svgReshaped(const std::string& text, const SvgRoot& root, float aspect);

/// The text with every rule of its `<style>` blocks ending at its last declaration: SDL_image's
/// SVG parser (2.6) reads one byte past the end of its copy of a rule that ends in ";" or holds
/// only blanks ("{ fill: red; }", "{ }"). Draws the same picture.
std::string svgForLoader(std::string text);

}  // namespace eng
