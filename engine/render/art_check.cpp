/*
 * Finds faults in SVG and font files by trying them out, and returns the reason as text, empty
 * when none is found. An SVG goes through a markup scan, then a size check, then a small
 * rasterisation that must leave at least one pixel that is not fully transparent. A font is opened
 * by the library, its table directory is compared with the file's length, and then each printable
 * ASCII character but the space is drawn.
 */
#include "engine/render/art_check.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/render/svg_file.h"

namespace eng {

// One pass over the text, keeping the names of open elements on a stack. The root is done when the
// stack empties again; after that only whitespace, comments, CDATA sections and declarations may
// follow.
std::string svgMarkupFault(const std::string& text) {
    std::vector<std::string> open;
    bool rootDone = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lt = text.find('<', at);
        std::size_t textEnd = lt == std::string::npos ? text.size() : lt;
        // When only whitespace is left the search gives npos, which is never below textEnd, so
        // trailing blank lines pass.
        if (rootDone && text.find_first_not_of(" \t\r\n", at) < textEnd) return "there is text after the picture ends";
        if (lt == std::string::npos) break;
        auto skipTo = [&](const char* end, const char* what) -> std::string {
            std::size_t e = text.find(end, lt);
            if (e == std::string::npos) return std::string(what) + " is cut off at byte " + std::to_string(lt);
            at = e + std::char_traits<char>::length(end);
            return {};
        };
        // The longer openings must be tested before the plain "<!", or a comment holding a '>'
        // would end at that character.
        std::string fault;
        if (text.compare(lt, 4, "<!--") == 0) fault = skipTo("-->", "a comment");
        else if (text.compare(lt, 9, "<![CDATA[") == 0) fault = skipTo("]]>", "a CDATA section");
        else if (text.compare(lt, 2, "<?") == 0) fault = skipTo("?>", "a declaration");
        else if (text.compare(lt, 2, "<!") == 0) fault = skipTo(">", "a declaration");
        else {
            // A tag: its end is the first '>' outside quoted attribute values.
            std::size_t e = lt + 1;
            char quote = 0;
            // Only the character that opened a quote closes it: in <a b="x>y"> the first '>' is
            // part of the value, and the tag ends at the second.
            for (; e < text.size() && (quote || text[e] != '>'); ++e)
                if (quote ? text[e] == quote : text[e] == '"' || text[e] == '\'') quote = quote ? 0 : text[e];
            if (e >= text.size()) return "a tag is cut off at byte " + std::to_string(lt);
            bool closing = text[lt + 1] == '/', empty = text[e - 1] == '/';
            std::size_t nameStart = lt + (closing ? 2 : 1);
            std::size_t nameEnd = text.find_first_of(" \t\r\n/>", nameStart);
            std::string name = text.substr(nameStart, nameEnd - nameStart);
            if (rootDone) return "there is markup after the picture ends";
            if (closing) {
                // Only the innermost open element may close, so <a><b></a></b> fails at </a>.
                if (open.empty() || open.back() != name) return "</" + name + "> closes an element that is not open";
                open.pop_back();
                rootDone = open.empty();
            } else if (!empty) {
                open.push_back(name);
            } else if (open.empty()) {
                // A root that closes itself, such as <svg/>, is already the whole picture.
                rootDone = true;
            }
            at = e + 1;
        }
        if (!fault.empty()) return fault;
    }
    if (!open.empty()) return "it ends with <" + open.back() + "> still open (cut short?)";
    if (!rootDone) return "it holds no picture";
    return {};
}

namespace {

// Reads big-endian, as font files store numbers: bytes 01 02 give 258. The cast to an unsigned
// byte stops values from 0x80 up from spreading their sign into the result. The caller makes sure
// the bytes are there.
std::uint32_t be(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

/// Where an OpenType/TrueType file is cut short: a table that its directory lists reaches past
/// the end of the file. (The font library opens such a file and fails later, glyph by glyph.)
std::string tablesFault(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "ttcf") == 0) return {};  // collections: left to the library
    std::size_t tables = be(b, 4, 2);
    // A 12-byte header, then 16 bytes for each table: ten tables need 172 bytes before any record
    // can be read.
    if (b.size() < 12 + 16 * tables) return "its table directory is cut off: the file is cut short";
    for (std::size_t i = 0; i < tables; ++i) {
        std::size_t rec = 12 + 16 * i;
        // Offset plus length is summed in 64 bits; in 32 bits a large pair could wrap round to a
        // small end and pass.
        std::uint64_t end = std::uint64_t{be(b, rec + 8, 4)} + be(b, rec + 12, 4);
        if (end > b.size()) return "table '" + b.substr(rec, 4) + "' reaches past the end: the file is cut short";
    }
    return {};
}

}  // namespace

std::string svgFault(const std::string& text) {
    if (std::string m = svgMarkupFault(text); !m.empty()) return "does not parse to its end: " + m;
    SvgRoot root = svgRoot(text);
    if (root.width <= 0 || root.height <= 0) return "states no usable size";
    // Small, but big enough that a thin shape still covers a pixel.
    std::string loadable = svgForLoader(text);
    SDL_RWops* rw = SDL_RWFromConstMem(loadable.data(), static_cast<int>(loadable.size()));
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, 256, 0) : nullptr;
    // The SVG loader leaves the stream open, so it is closed here whether or not the drawing
    // worked. The stream reads from `loadable` without copying it, so that string must outlive it.
    if (rw) SDL_RWclose(rw);
    if (!drawn) return std::string("cannot be rasterised: ") + IMG_GetError();
    // In this format alpha is the top byte of each pixel, which the scan below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    bool anything = false;
    for (int y = 0; argb && y < argb->h && !anything; ++y) {
        // Rows are found by pitch, which counts bytes and may be more than width times four.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w && !anything; ++x) anything = (row[x] >> 24) != 0;
    }
    if (argb) SDL_FreeSurface(argb);
    return anything ? std::string() : "draws nothing";
}

std::string fontFault(const std::filesystem::path& file) {
    if (!TTF_WasInit() && TTF_Init() != 0) return std::string("the font library does not start: ") + TTF_GetError();
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), 32);
    if (!font) return std::string("does not load: ") + TTF_GetError();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (std::string cut = tablesFault(bytes.str()); !cut.empty()) {
        TTF_CloseFont(font);
        return "does not load whole: " + cut;
    }
    std::string fault;
    // Runs from '!' to '~' and stops at the first character that fails, so the reason names that
    // one.
    for (Uint32 c = ' ' + 1; c < 0x7F && fault.empty(); ++c) {
        char letter[2] = {static_cast<char>(c), 0};
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, letter, SDL_Color{0, 0, 0, 255});
        // A successful drawing is not enough: for a missing character the library draws the font's
        // placeholder glyph.
        if (!s || !TTF_GlyphIsProvided32(font, c))
            fault = std::string("cannot draw '") + letter + "': " + TTF_GetError();
        if (s) SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
    return fault;
}

}  // namespace eng
