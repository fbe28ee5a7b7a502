/*
 * Edits SVG as plain text: it searches for the root tag, reads or removes attributes inside it,
 * and splices a new root into text that otherwise stays as it was. `svgRoot` has to run first,
 * since `svgBand` and `svgReshaped` work from the size and viewBox it found and return nothing
 * when those don't serve. A band is the whole document under a root that shows only some rows,
 * while a reshaped picture is the same content inside a scaled group. `svgForLoader` stands apart
 * and changes only style blocks.
 */
#include "engine/render/svg_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

// Positions count from the start of the tag searched, and `begin` stays npos when the attribute is
// absent.
struct Span {
    std::size_t begin = std::string::npos, end = 0;  // the whole `name="value"`
    std::string value;
};

/// Where attribute `name` sits inside one tag.
Span attribute(const std::string& tag, const std::string& name) {
    // A match needs whitespace before it and `=` with a quote after it, so a search for `width`
    // passes over `stroke-width`.
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        bool separate = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (!separate || eq == std::string::npos || tag[eq] != '=') continue;
        std::size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
        if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) continue;
        std::size_t close = tag.find(tag[q], q + 1);
        if (close == std::string::npos) return {};
        return {at, close + 1, tag.substr(q + 1, close - q - 1)};
    }
    return {};
}

/// A length in user units; 0 for relative ones (percentages, em) and for nonsense.
float length(const std::string& v) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    std::string unit = end ? std::string(end) : "";
    std::erase_if(unit, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    // "12px" leaves "px" and counts as 12; "50%" leaves "%" and gives 0, as does the empty value
    // of a missing attribute.
    if (end == v.c_str() || !(unit.empty() || unit == "px")) return 0;
    return f > 0 ? f : 0;
}

/// The root tag, from "<svg" to its ">".
bool rootTag(const std::string& text, std::size_t& start, std::size_t& end) {
    start = text.find("<svg");
    if (start == std::string::npos) return false;
    end = text.find('>', start);
    return end != std::string::npos;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

}  // namespace

SvgRoot svgRoot(const std::string& text) {
    SvgRoot r;
    std::size_t start, end;
    if (!rootTag(text, start, end)) return r;
    std::string tag = text.substr(start, end - start);
    r.width = length(attribute(tag, "width").value);
    r.height = length(attribute(tag, "height").value);
    std::istringstream box(attribute(tag, "viewBox").value);
    float x = 0, y = 0, w = 0, h = 0;
    box >> x >> y >> w >> h;
    bool hasBox = !box.fail() && w > 0 && h > 0;
    bool stated = r.width > 0 && r.height > 0;
    if (!stated && !hasBox) return SvgRoot{};
    // One stated side is not enough: width 200 alone with a 100 by 50 viewBox gives 100 by 50.
    if (!stated) r.width = w, r.height = h;
    if (hasBox) r.boxX = x, r.boxY = y, r.boxW = w, r.boxH = h;
    else r.boxW = r.width, r.boxH = r.height;
    // Bands keep the picture's scale only when the viewBox fills the stated size exactly.
    bool sameShape = std::fabs(r.boxW / r.boxH - r.width / r.height) < 1e-4f * (r.width / r.height);
    r.bandable = stated && sameShape && attribute(tag, "preserveAspectRatio").begin == std::string::npos;
    return r;
}

std::optional<std::string> svgBand(const std::string& text, const SvgRoot& root, int pixelWidth, int top, int rows) {
    std::size_t start, end;
    if (!root.bandable || pixelWidth < 1 || rows < 1 || !rootTag(text, start, end)) return std::nullopt;
    std::string tag = text.substr(start, end - start);
    for (const char* name : {"width", "height", "viewBox"}) {
        Span s = attribute(tag, name);
        // Erasing shifts what follows, so each attribute is looked up afresh in the shortened tag.
        if (s.begin != std::string::npos) tag.erase(s.begin, s.end - s.begin);
    }
    // Rows in the stated units; a hair under the row count, as the loader rounds sizes up.
    double scale = pixelWidth / static_cast<double>(root.width);
    // With a root 100 wide drawn at 200 pixels, the scale is 2: top 50 and 20 rows give a band
    // from 25, 9.995 high, which is 19.99 pixels and rounds up to 20.
    double bandTop = top / scale, bandHeight = (rows - 0.01) / scale;
    double perUnit = root.boxH / static_cast<double>(root.height);
    // Offset 4 is just past "<svg".
    tag.insert(4, " width=\"" + number(root.width) + "\" height=\"" + number(bandHeight) + "\" viewBox=\"" +
                      number(root.boxX) + " " + number(root.boxY + bandTop * perUnit) + " " + number(root.boxW) + " " +
                      number(bandHeight * perUnit) + "\"");
    return text.substr(0, start) + tag + text.substr(end);
}

std::optional<std::string> svgReshaped(const std::string& text, const SvgRoot& root, float aspect) {
    std::size_t start, end;
    std::size_t close = text.rfind("</svg");
    // Written as a negation so that a NaN aspect is refused too.
    if (!(aspect > 0) || root.width <= 0 || root.boxW <= 0 || root.boxH <= 0 || !rootTag(text, start, end) ||
        close == std::string::npos || close < end)
        return std::nullopt;
    std::string tag = text.substr(start, end - start);
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        Span s = attribute(tag, name);
        if (s.begin != std::string::npos) tag.erase(s.begin, s.end - s.begin);
    }
    // The new root's viewBox is its size, so the result stays cut into bands as any other.
    double w = root.width, h = root.width / static_cast<double>(aspect);
    // A 200 by 100 root at aspect 4 becomes 200 by 50; a 100 by 100 viewBox then scales by 2
    // across and 0.5 down.
    double sx = w / root.boxW, sy = h / root.boxH;
    tag.insert(4, " width=\"" + number(w) + "\" height=\"" + number(h) + "\" viewBox=\"0 0 " + number(w) + " " +
                      number(h) + "\"");
    bool selfClosed = tag.back() == '/';
    // The translation acts on points first, bringing the viewBox corner to the origin before
    // scaling.
    std::string group = "<g transform=\"scale(" + number(sx) + " " + number(sy) + ") translate(" + number(-root.boxX) +
                        " " + number(-root.boxY) + ")\">";
    if (selfClosed) return std::nullopt;
    return text.substr(0, start) + tag + ">" + group + text.substr(end + 1, close - end - 1) + "</g>" +
           text.substr(close);
}

std::string svgForLoader(std::string text) {
    for (std::size_t open = text.find("<style"); open != std::string::npos; open = text.find("<style", open + 1)) {
        std::size_t close = text.find("</style", open);
        if (close == std::string::npos) close = text.size();
        // npos is larger than any `close`, so this test also ends the loop when no brace is left.
        for (std::size_t brace = text.find('}', open); brace < close; brace = text.find('}', brace + 1)) {
            std::size_t last = brace;
            while (last > open && (text[last - 1] == ';' || std::isspace(static_cast<unsigned char>(text[last - 1]))))
                --last;
            // "a{fill:red; }" becomes "a{fill:red}". `close` and `brace` then move back by the
            // erased length to keep pointing at the same characters.
            text.erase(last, brace - last);
            close -= brace - last;
            brace = last;
        }
    }
    return text;
}

}  // namespace eng
