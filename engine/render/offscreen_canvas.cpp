/*
 * Draws through SDL's software renderer into a surface in memory, and turns either that surface or
 * another renderer's frame into a PNG file. SDL batches drawing, so whatever reads the surface
 * flushes the renderer first. Both save routes end in the same helper, which encodes into a string
 * before it opens the target file, so a failed encoding leaves an existing file untouched.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/render/scene_renderer.h"

namespace eng {

namespace {

/// An SDL stream that appends what is written to a string.
SDL_RWops* intoString(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    // Size and seek report failure: the stream can only be appended to, and has no position to
    // return to.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts whole objects here, not bytes, so the result is n although size * n bytes are
    // appended.
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// The picture is made in memory and then written with every step checked, up to the close:
// SDL_image's own file writing reports no error of a full disk.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string bytes;
    SDL_RWops* rw = intoString(bytes);
    // The final 1 hands the stream to SDL_image, which closes it; that runs the close callback and
    // frees the SDL_RWops, while the string outlives it.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0)
        return fail(std::string("cannot make the picture: ") + IMG_GetError());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return fail(std::strerror(errno));
    // fwrite may only fill the stdio buffer, so a full disk can first show in the flush or the
    // close. The close runs even after a failure, so the handle is released, and it only replaces
    // the error when nothing failed before it.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    int writeError = errno;
    ok = std::fflush(out) == 0 && ok;
    if (!ok && writeError == 0) writeError = errno;
    if (std::fclose(out) != 0 && ok) ok = false, writeError = errno;
    if (!ok) return fail(std::strerror(writeError ? writeError : EIO));
    return true;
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
    // A failed surface leaves the renderer null too, so this one test covers both. The destructor
    // does not run when a constructor throws, so the surface is freed here, after the error text
    // has been copied.
    if (!m_impl->renderer) {
        std::string why = SDL_GetError();
        if (m_impl->surface) SDL_FreeSurface(m_impl->surface);
        throw std::runtime_error("no offscreen canvas of " + std::to_string(width) + "x" + std::to_string(height) +
                                 ": " + why);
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

// Packs the colour as 0xRRGGBBAA, so opaque red is 0xFF0000FF. A point outside the canvas gives 0,
// the same as a fully clear black pixel.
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
    // Rows are compared one at a time over width * 4 bytes, since the pitch may include padding
    // that is not part of the picture.
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file, std::string* error) const {
    SDL_RenderFlush(m_impl->renderer);
    return writePng(m_impl->surface, file, error);
}

bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file,
                     std::string* error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("no surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    // The null rectangle reads the renderer's whole viewport, so width and height must be large
    // enough to hold it.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the frame back: ") + SDL_GetError();
    ok = ok && writePng(s, file, error);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
