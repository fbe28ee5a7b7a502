#include "engine/render/svg_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/trace.h"

namespace eng {

namespace {

// Textures kept before the least recently used ones go: a scene shows far less than this.
constexpr std::size_t kTextureBudget = std::size_t{256} << 20;

/// The value of attribute `name` inside one tag, or "".
std::string attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        bool separate = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (!separate || eq == std::string::npos || tag[eq] != '=') continue;
        std::size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
        if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) continue;
        std::size_t end = tag.find(tag[q], q + 1);
        if (end == std::string::npos) return "";
        return tag.substr(q + 1, end - q - 1);
    }
    return "";
}

/// A length in user units; 0 for relative ones (percentages, em) and for nonsense.
float length(const std::string& v) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    std::string unit = end ? std::string(end) : "";
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }), unit.end());
    if (end == v.c_str() || !(unit.empty() || unit == "px")) return 0;
    return f > 0 ? f : 0;
}

/// Widths that a changing size snaps to: eight steps per doubling keep the stretch small.
int snappedWidth(int width) {
    float w = 8;
    while (w < static_cast<float>(width)) w *= 1.0905077f;  // 2^(1/8)
    return std::min(kMaxRasterSide, static_cast<int>(std::ceil(w)));
}

/// True when every pixel of an ARGB surface is fully opaque.
bool opaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

void svgOwnSize(const std::string& text, float& width, float& height) {
    width = height = 0;
    std::size_t start = text.find("<svg");
    if (start == std::string::npos) return;
    std::size_t end = text.find('>', start);
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    width = length(attribute(tag, "width"));
    height = length(attribute(tag, "height"));
    if (width > 0 && height > 0) return;
    std::istringstream box(attribute(tag, "viewBox"));
    float x = 0, y = 0, w = 0, h = 0;
    box >> x >> y >> w >> h;
    if (!box.fail() && w > 0 && h > 0) {
        width = w;
        height = h;
    } else {
        width = height = 0;
    }
}

SvgCache::SvgCache(SDL_Renderer* renderer, std::filesystem::path artDir, const Trace* trace)
    : m_renderer(renderer), m_artDir(std::move(artDir)), m_trace(trace) {}

SvgCache::~SvgCache() { dropTextures(); }

void SvgCache::fail(const std::string& file, const std::string& why) {
    if (m_trace) m_trace->error("art file " + file + " cannot be drawn: " + why);
}

const SvgCache::Art* SvgCache::art(const std::string& file) {
    auto it = m_art.find(file);
    if (it == m_art.end()) {
        Art a;
        std::ifstream in(m_artDir / file, std::ios::binary);
        if (!in) {
            fail(file, "missing or unreadable");
        } else {
            std::ostringstream bytes;
            bytes << in.rdbuf();
            a.bytes = bytes.str();
            svgOwnSize(a.bytes, a.width, a.height);
            a.usable = a.width > 0 && a.height > 0;
            if (!a.usable) fail(file, "not an SVG image with a size");
        }
        it = m_art.emplace(file, std::move(a)).first;
    }
    return it->second.usable ? &it->second : nullptr;
}

const SvgCache::Image* SvgCache::use(Entry& e) {
    e.lastUsed = m_frame;
    return e.image.texture ? &e.image : nullptr;
}

const SvgCache::Image* SvgCache::exact(const std::string& file, int width) {
    const Art* a = art(file);
    if (!a || width < 1) return nullptr;
    width = std::min(width, kMaxRasterSide);
    auto& sizes = m_images[file];
    if (auto it = sizes.find(width); it != sizes.end()) return use(it->second);
    return rasterise(file, *a, width);
}

const SvgCache::Image* SvgCache::near(const std::string& file, int width) {
    const Art* a = art(file);
    if (!a || width < 1) return nullptr;
    width = std::min(width, kMaxRasterSide);
    auto& sizes = m_images[file];
    auto it = sizes.lower_bound(static_cast<int>(std::floor(static_cast<float>(width) * 0.97f)));
    if (it != sizes.end() && static_cast<float>(it->first) <= static_cast<float>(width) * 1.5f && it->second.image.texture)
        return use(it->second);
    int snapped = snappedWidth(width);
    if (auto s = sizes.find(snapped); s != sizes.end()) return use(s->second);
    return rasterise(file, *a, snapped);
}

SDL_Surface* SvgCache::surface(const std::string& file, const Art& a, int width) {
    // The loader keeps the file's shape, so a tall image is limited by its height.
    float aspect = a.width / a.height;
    if (static_cast<float>(width) / aspect > kMaxRasterSide) width = std::max(1, static_cast<int>(kMaxRasterSide * aspect));
    ++m_rasterised;
    SDL_RWops* rw = SDL_RWFromConstMem(a.bytes.data(), static_cast<int>(a.bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        fail(file, std::string("rasterising failed: ") + IMG_GetError());
        m_art[file].usable = false;  // one report per file, not one per size
        return nullptr;
    }
    // ARGB is what SDL's renderers draw from fastest (the software one blends it twice as fast).
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) fail(file, std::string("no surface: ") + SDL_GetError());
    return argb;
}

const SvgCache::Image* SvgCache::upload(Entry& e, SDL_Surface* argb, const std::string& file) {
    e.image.opaque = opaque(argb);
    e.image.texture = SDL_CreateTextureFromSurface(m_renderer, argb);
    e.image.width = argb->w;
    e.image.height = argb->h;
    if (!e.image.texture) {
        fail(file, std::string("no texture: ") + SDL_GetError());
        return use(e);
    }
    SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.image.texture, SDL_ScaleModeLinear);
    m_bytes += static_cast<std::size_t>(e.image.width) * static_cast<std::size_t>(e.image.height) * 4;
    return use(e);
}

const SvgCache::Image* SvgCache::rasterise(const std::string& file, const Art& a, int width) {
    Entry& e = m_images[file][width];
    SDL_Surface* argb = surface(file, a, width);
    if (!argb) return use(e);
    const Image* img = upload(e, argb, file);
    SDL_FreeSurface(argb);
    return img;
}

const SvgCache::Image* SvgCache::tinted(const std::string& file, int width, const Color& tint) {
    const Art* a = art(file);
    if (!a || width < 1) return nullptr;
    width = snappedWidth(width);
    auto step = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 15)); };
    int q[4] = {step(tint.r), step(tint.g), step(tint.b), step(tint.a)};
    if (q[3] == 0) return nullptr;
    std::string key = file + '\x1f' + std::to_string(((q[0] * 16 + q[1]) * 16 + q[2]) * 16 + q[3]);
    auto& sizes = m_images[key];
    if (auto it = sizes.find(width); it != sizes.end()) return use(it->second);
    SDL_Surface*& base = m_surfaces[file][width];
    if (!base) base = surface(file, *a, width);
    if (!base) return use(sizes[width]);
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(base, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return use(sizes[width]);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            Uint32 p = row[x];
            auto scaled = [&](int shift, int level) { return ((((p >> shift) & 0xFF) * static_cast<Uint32>(level) + 7) / 15) << shift; };
            row[x] = scaled(24, q[3]) | scaled(16, q[0]) | scaled(8, q[1]) | scaled(0, q[2]);
        }
    }
    const Image* img = upload(sizes[width], copy, file);
    SDL_FreeSurface(copy);
    return img;
}

void SvgCache::dropTextures() {
    for (auto& [file, sizes] : m_images)
        for (auto& [w, e] : sizes)
            if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    m_images.clear();
    for (auto& [file, sizes] : m_surfaces)
        for (auto& [w, surface] : sizes) SDL_FreeSurface(surface);
    m_surfaces.clear();
    m_bytes = 0;
}

void SvgCache::endFrame() {
    ++m_frame;
    while (m_bytes > kTextureBudget) {
        std::map<int, Entry>* oldestSizes = nullptr;
        std::map<int, Entry>::iterator oldest;
        for (auto& [file, sizes] : m_images)
            for (auto it = sizes.begin(); it != sizes.end(); ++it)
                if (it->second.image.texture && (!oldestSizes || it->second.lastUsed < oldest->second.lastUsed)) {
                    oldestSizes = &sizes;
                    oldest = it;
                }
        if (!oldestSizes || oldest->second.lastUsed + 1 >= m_frame) break;  // all of it is in use
        const Image& img = oldest->second.image;
        m_bytes -= static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
        SDL_DestroyTexture(img.texture);
        oldestSizes->erase(oldest);
    }
}

}  // namespace eng
