#include "engine/render/svg_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/data_file.h"
#include "engine/core/trace.h"

namespace eng {

namespace {

// Textures kept before the least recently used ones go: a scene shows far less than this.
constexpr std::size_t kTextureBudget = std::size_t{48} << 20;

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

/// Cores this process may run on (a container or `taskset` may allow fewer than the machine has).
int usableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page without cross-origin isolation has no threads
#endif
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

/// The width the loader can be asked for: the loader keeps the file's shape, so a tall
/// image is limited by its height.
int rasterWidth(const SvgCache::Art& a, int width) {
    float aspect = a.width / a.height;
    if (static_cast<float>(width) / aspect > kMaxRasterSide) width = std::max(1, static_cast<int>(kMaxRasterSide * aspect));
    return std::min(width, kMaxRasterSide);
}

/// SVG text rasterised `width` wide as ARGB, or nullptr with the reason in `error`. Touches
/// nothing shared, so several may run at once.
SDL_Surface* loadSurface(const std::string& text, int width, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        error = std::string("rasterising failed: ") + IMG_GetError();
        return nullptr;
    }
    // ARGB is what SDL's renderers draw from fastest (the software one blends it twice as fast).
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) error = std::string("no surface: ") + SDL_GetError();
    return argb;
}

}  // namespace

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
        std::optional<std::string> bytes = readDataFile(m_artDir / file);
        if (!bytes) {
            fail(file, "missing or unreadable");
        } else {
            a.bytes = std::move(*bytes);
            a.root = svgRoot(a.bytes);
            a.width = a.root.width;
            a.height = a.root.height;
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
    ++m_rasterised;
    std::string error;
    SDL_Surface* argb = loadSurface(a.bytes, rasterWidth(a, width), error);
    if (!argb) {
        fail(file, error);
        m_art[file].usable = false;  // one report per file, not one per size
    }
    return argb;
}

namespace {

/// One image `prepare` makes, from one or several bands.
struct Target {
    std::string file;
    int key, width, height;  // the cache's width, and the pixel size made
    const SvgCache::Art* art;
    SDL_Surface* surface = nullptr;
    bool failed = false;
};

struct Band {
    std::size_t target;
    int top, rows;
    SDL_Surface* surface = nullptr;
    std::string error;
};

/// Cuts each target into bands of about `area` pixels, at most `most` of them, largest first.
std::vector<Band> cutIntoBands(const std::vector<Target>& targets, long area, int most) {
    std::vector<Band> bands;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const Target& x = targets[t];
        long pixels = long{x.width} * x.height;
        int n = x.art->root.bandable && most > 1 ? static_cast<int>(std::clamp<long>(pixels / area, 1, most)) : 1;
        for (int i = 0; i < n; ++i) bands.push_back({t, x.height * i / n, x.height * (i + 1) / n - x.height * i / n, nullptr, {}});
    }
    std::sort(bands.begin(), bands.end(), [&](const Band& a, const Band& b) {
        return long{targets[a.target].width} * a.rows > long{targets[b.target].width} * b.rows;
    });
    return bands;
}

/// Rasterises every band on up to `threads` threads (this one included).
void rasteriseBands(std::vector<Band>& bands, const std::vector<Target>& targets, int threads) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < bands.size();) {
            Band& b = bands[i];
            const Target& x = targets[b.target];
            if (b.rows == x.height) b.surface = loadSurface(x.art->bytes, x.width, b.error);
            else if (auto text = svgBand(x.art->bytes, x.art->root, x.width, b.top, b.rows)) b.surface = loadSurface(*text, x.width, b.error);
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(threads, static_cast<int>(bands.size())); ++i) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();
}

/// Puts the bands together into their targets' surfaces (and frees them).
void stitch(std::vector<Band>& bands, std::vector<Target>& targets) {
    for (Band& b : bands) {
        Target& x = targets[b.target];
        if (b.rows == x.height) {
            x.surface = b.surface;
            x.failed = !b.surface;
            continue;
        }
        if (!x.surface) x.surface = SDL_CreateRGBSurfaceWithFormat(0, x.width, x.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (x.surface && b.surface && b.surface->w == x.width && b.surface->h == b.rows) {
            SDL_SetSurfaceBlendMode(b.surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, b.top, x.width, b.rows};
            SDL_BlitSurface(b.surface, nullptr, x.surface, &at);
        } else {
            x.failed = true;
        }
        if (b.surface) SDL_FreeSurface(b.surface);
    }
}

}  // namespace

void SvgCache::prepare(const std::vector<std::pair<std::string, int>>& wanted) {
    std::vector<Target> targets;
    for (const auto& [file, w] : wanted) {
        const Art* a = art(file);
        int key = std::min(w, kMaxRasterSide);
        if (!a || key < 1) continue;
        if (auto& sizes = m_images[file]; sizes.count(key)) {
            sizes[key].lastUsed = m_frame;  // already there, and wanted by this scene too
            continue;
        }
        if (std::none_of(targets.begin(), targets.end(), [&, &file = file](const Target& t) { return t.file == file && t.key == key; })) {
            int width = rasterWidth(*a, key);
            float scale = static_cast<float>(width) / a->width;  // as the loader computes it
            targets.push_back({file, key, width, static_cast<int>(std::ceil(a->height * scale)), a});
        }
    }
    // A big image is cut into bands of rows, so that a scene load waits for a share of its
    // largest image rather than for all of it.
    int cores = m_maxBands > 0 ? m_maxBands : std::clamp(usableCores(), 1, 8);
    std::vector<Band> bands = cutIntoBands(targets, m_bandArea, cores);
    rasteriseBands(bands, targets, cores);
    stitch(bands, targets);
    // Textures belong to the renderer's thread: they are made here, in order.
    for (Target& x : targets) {
        if (x.failed) {
            if (x.surface) SDL_FreeSurface(x.surface);
            rasterise(x.file, *x.art, x.key);  // once more, whole, reporting what goes wrong
            continue;
        }
        ++m_rasterised;
        upload(m_images[x.file][x.key], x.surface, x.file);
        SDL_FreeSurface(x.surface);
    }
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

void SvgCache::endScene(std::uint64_t mark) {
    for (auto it = m_images.begin(); it != m_images.end();) {
        auto& sizes = it->second;
        for (auto e = sizes.begin(); e != sizes.end();) {
            if (e->second.lastUsed >= mark) {
                ++e;
                continue;
            }
            if (e->second.image.texture) {
                m_bytes -= static_cast<std::size_t>(e->second.image.width) * static_cast<std::size_t>(e->second.image.height) * 4;
                SDL_DestroyTexture(e->second.image.texture);
            }
            e = sizes.erase(e);
        }
        it = sizes.empty() ? m_images.erase(it) : std::next(it);
    }
    // The bases of tinted copies are rebuilt on demand.
    for (auto& [file, sizes] : m_surfaces)
        for (auto& [w, surface] : sizes) SDL_FreeSurface(surface);
    m_surfaces.clear();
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
