/*
 * Draws into memory instead of a window, and saves pixels as PNG files. A software renderer writes
 * straight into a surface the canvas owns, so reading a pixel, comparing two canvases or saving
 * one works on that surface directly. Drawing is queued, so each of these flushes the renderer
 * first. A separate function reads back the frame of any other renderer through a temporary
 * surface.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "engine/render/scene_renderer.h"

namespace eng {

namespace {

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
    if (IMG_SavePNG(surface, file.string().c_str()) == 0) return true;
    if (error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
}

}  // namespace

struct OffscreenCanvas::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

OffscreenCanvas::OffscreenCanvas(int width, int height) : m_impl(std::make_unique<Impl>()) {
    // ARGB rather than RGBA: SDL's software blitters blend into it about twice as fast.
    m_impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_impl->surface) m_impl->renderer = SDL_CreateSoftwareRenderer(m_impl->surface);
    // Covers failure of either call. The destructor does not run when a constructor throws, so the
    // surface is freed here, after the error text has been copied.
    if (!m_impl->renderer) {
        std::string why = SDL_GetError();
        if (m_impl->surface) SDL_FreeSurface(m_impl->surface);
        throw std::runtime_error("no offscreen canvas of " + std::to_string(width) + "x" + std::to_string(height) + ": " + why);
    }
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(m_impl->renderer);
    SDL_FreeSurface(m_impl->surface);
}

SDL_Renderer* OffscreenCanvas::renderer() const { return m_impl->renderer; }
int OffscreenCanvas::width() const { return m_impl->surface->w; }
int OffscreenCanvas::height() const { return m_impl->surface->h; }

// Gives 0xRRGGBBAA, so opaque red is 0xFF0000FF. Outside the canvas it gives 0, the same as a
// clear black pixel.
std::uint32_t OffscreenCanvas::pixel(int x, int y) const {
    SDL_Surface* s = m_impl->surface;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    SDL_RenderFlush(m_impl->renderer);  // drawing is batched until asked for
    Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
}

bool OffscreenCanvas::samePixels(const OffscreenCanvas& other) const {
    SDL_Surface *a = m_impl->surface, *b = other.m_impl->surface;
    if (a->w != b->w || a->h != b->h) return false;
    SDL_RenderFlush(m_impl->renderer);
    SDL_RenderFlush(other.m_impl->renderer);
    // Row by row, since the pitch may include padding bytes that are not pixels. Both surfaces
    // have the same format, so raw bytes can be compared.
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch, static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file, std::string* error) const {
    SDL_RenderFlush(m_impl->renderer);
    return writePng(m_impl->surface, file, error);
}

// Width and height must match the renderer's output, as the null rectangle below asks for all of
// it.
bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file, std::string* error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("no surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the frame back: ") + SDL_GetError();
    // Skipped after a failed read, so the read error stays in `error`.
    ok = ok && writePng(s, file, error);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
