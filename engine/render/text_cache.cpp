/*
 * Renders blocks of text through SDL_ttf into textures and keeps them by text and look, then by
 * pixel size. exact() and near() search the sizes of one text and call render() on a miss; a hit
 * passes through used(), which stamps the image with the current scene mark, and endScene() drops
 * images stamped earlier than the mark it is given. Returned pointers lead into the map, so they
 * end with endScene() dropping that image, with dropTextures(), or with a later render that finds
 * the cache too full.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/trace.h"

namespace eng {

namespace {
// Far more texts than any scene shows; past it the cache starts over rather than grow.
constexpr std::size_t kMaxTexts = 512;
constexpr int kMaxPixelSize = 512;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, const Trace* trace)
    : m_renderer(renderer), m_fontFile(std::move(fontFile)), m_trace(trace) {}

// Textures need their renderer and fonts need SDL_ttf, so the renderer must outlive the cache and
// TTF_Quit comes last.
TextCache::~TextCache() {
    dropTextures();
    for (auto& [k, f] : m_fonts) TTF_CloseFont(f);
    if (m_ttfStarted) TTF_Quit();
}

// One failure is final and shared by both styles: it is reported once and later calls return
// nullptr without trying the file again.
TTF_Font* TextCache::font(int pixelSize, bool bold) {
    if (m_fontFailed) return nullptr;
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            m_fontFailed = true;
            if (m_trace) m_trace->error(std::string("text cannot be drawn: ") + TTF_GetError());
            return nullptr;
        }
        m_ttfStarted = true;
    }
    // One open font per style, resized as needed: opening reads the whole file again.
    TTF_Font*& f = m_fonts[bold];
    if (!f) {
        f = TTF_OpenFont(m_fontFile.string().c_str(), pixelSize);
        if (!f) {
            m_fontFailed = true;
            if (m_trace) m_trace->error("font " + m_fontFile.string() + " cannot be read: " + TTF_GetError());
            return nullptr;
        }
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    TTF_SetFontSize(f, pixelSize);
    return f;
}

// Floats are rounded so that equal looks give equal keys: a colour part of 0.5 becomes 128, a wrap
// of 12.3456 becomes 12346. Alpha is left out because it is not rendered in.
std::string TextCache::keyOf(const Layout& l) {
    auto byte = [](float v) { return std::to_string(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return l.text + '\x1f' + l.align + (l.bold ? "|b|" : "|r|") + std::to_string(std::lround(l.wrapPerSize * 1000)) +
           "|" + byte(l.color.r) + "," + byte(l.color.g) + "," + byte(l.color.b);
}

const TextCache::Image* TextCache::exact(const Layout& layout, int pixelSize) {
    if (layout.text.empty() || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    std::string key = keyOf(layout);
    auto& sizes = m_images[key];
    if (auto it = sizes.find(pixelSize); it != sizes.end()) return used(it->second);
    return render(layout, key, pixelSize);
}

const TextCache::Image* TextCache::near(const Layout& layout, int pixelSize) {
    if (layout.text.empty() || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    std::string key = keyOf(layout);
    auto& sizes = m_images[key];
    // The smallest rendering no smaller than wanted is taken if within 1.5 times. Wanting 40
    // accepts 40 to 60; failing that, 50 is rendered, which then serves 34 to 50 as the text
    // shrinks or grows.
    auto it = sizes.lower_bound(pixelSize);
    if (it != sizes.end() && static_cast<float>(it->first) <= static_cast<float>(pixelSize) * 1.5f)
        return used(it->second);
    int snapped = std::min(kMaxPixelSize, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * 1.25f)));
    if (auto s = sizes.find(snapped); s != sizes.end()) return used(s->second);
    return render(layout, key, snapped);
}

const TextCache::Image* TextCache::render(const Layout& layout, const std::string& key, int pixelSize) {
    // The key is already in the map here. After the clearing exact() adds it again as the sole
    // entry, so this happens once and not in a loop.
    if (m_images.size() > kMaxTexts) {
        dropTextures();
        return exact(layout, pixelSize);
    }
    // The entry is made before anything can fail, so a text that cannot be drawn leaves an image
    // without texture; used() then answers nullptr for it instead of rendering again at each
    // request.
    Image& img = m_images[key][pixelSize];
    img.pixelSize = pixelSize;
    img.lastUsed = m_mark;
    TTF_Font* f = font(pixelSize, layout.bold);
    if (!f) return nullptr;
    ++m_rendered;
    TTF_SetFontWrappedAlign(f, layout.align == "left"    ? TTF_WRAPPED_ALIGN_LEFT
                               : layout.align == "right" ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_Color colour{byte(layout.color.r), byte(layout.color.g), byte(layout.color.b), 255};
    auto wrap = static_cast<Uint32>(std::lround(std::max(0.0f, layout.wrapPerSize) * static_cast<float>(pixelSize)));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, layout.text.c_str(), colour, wrap);
    if (!s) {
        if (m_trace) m_trace->error("text '" + layout.text + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    img.texture = SDL_CreateTextureFromSurface(m_renderer, s);
    img.serial = nextTextureSerial();
    img.width = s->w;
    img.height = s->h;
    SDL_FreeSurface(s);
    if (!img.texture) return nullptr;
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
    return &img;
}

const TextCache::Image* TextCache::used(Image& img) {
    img.lastUsed = m_mark;
    return img.texture ? &img : nullptr;
}

void TextCache::endScene(std::uint64_t mark) {
    for (auto it = m_images.begin(); it != m_images.end();) {
        auto& sizes = it->second;
        for (auto s = sizes.begin(); s != sizes.end();) {
            // Images asked for under this mark or a later one stay. A text left without sizes goes
            // too, since render() counts the texts held.
            if (s->second.lastUsed >= mark) {
                ++s;
                continue;
            }
            if (s->second.texture) SDL_DestroyTexture(s->second.texture);
            s = sizes.erase(s);
        }
        it = sizes.empty() ? m_images.erase(it) : std::next(it);
    }
}

void TextCache::dropTextures() {
    for (auto& [k, sizes] : m_images)
        for (auto& [px, img] : sizes)
            if (img.texture) SDL_DestroyTexture(img.texture);
    m_images.clear();
}

int TextCache::textureCount() const {
    int n = 0;
    for (const auto& [key, sizes] : m_images)
        for (const auto& [size, img] : sizes) n += img.texture ? 1 : 0;
    return n;
}

std::size_t TextCache::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, sizes] : m_images)
        for (const auto& [size, img] : sizes)
            if (img.texture) bytes += static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
    return bytes;
}

}  // namespace eng
