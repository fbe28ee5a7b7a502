#include "engine/render/placement.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float wrapSigned(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w > 180) w -= 360;
    if (w < -180) w += 360;
    return w;
}

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

Placement place(const View& view, const Affine& t) {
    Placement p;
    p.origin = view.toScreen(t.t);
    float k = view.pxPerUnit;
    float a = t.m[0], b = t.m[1], c = t.m[3], d = t.m[4];  // local x and y axes in the world
    p.m[0] = a * k, p.m[1] = -b * k, p.m[2] = c * k, p.m[3] = -d * k;
    float lx = std::hypot(a, b), ly = std::hypot(c, d);
    if (lx < 1e-9f || ly < 1e-9f) {
        p.sx = p.sy = 0;
        return p;
    }
    p.skewed = std::fabs(a * c + b * d) > 1e-3f * lx * ly;
    float det = a * d - b * c;
    float turn = std::atan2(b, a) / kDegToRad;
    p.sx = lx * k;
    p.sy = ly * k;
    if (det < 0) {
        // A mirror is a turn plus a flip of either axis; pick the one with the smaller turn, so
        // a plain left-right flip stays unturned.
        float flipY = wrapSigned(turn);
        float flipX = wrapSigned(std::atan2(-b, -a) / kDegToRad);
        if (std::fabs(flipX) < std::fabs(flipY)) {
            turn = flipX;
            p.sx = -p.sx;
        } else {
            turn = flipY;
            p.sy = -p.sy;
        }
    }
    turn = wrapSigned(turn);
    p.angle = std::fabs(turn) < 1e-3f ? 0 : -turn;
    return p;
}

Bounds screenBounds(const Placement& p, float x0, float x1, float y0, float y1) {
    Vec2 c[4] = {p.apply(x0, y0), p.apply(x1, y0), p.apply(x1, y1), p.apply(x0, y1)};
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& v : c) {
        b.left = std::min(b.left, v.x), b.right = std::max(b.right, v.x);
        b.top = std::min(b.top, v.y), b.bottom = std::max(b.bottom, v.y);
    }
    return b;
}

std::vector<Patch> findPatches(const std::uint32_t* pixels, int width, int height, int pitch, int block) {
    if (width < 4 * block && height < 4 * block) return {};
    if (long{width} * height < 16L * block * block) return {};
    enum Kind { Clear, Mixed, Solid };
    // A block is clear or solid only with a pixel of the same round it: a smoothed copy
    // reads that far across its edge.
    auto kindOf = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1), x1 = std::min(width, x1 + 1), y1 = std::min(height, y1 + 1);
        bool anyClear = false, anySolid = false, anyPart = false;
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) + long{y} * pitch);
            for (int x = x0; x < x1; ++x) {
                std::uint32_t a = row[x] >> 24;
                anyClear |= a == 0;
                anySolid |= a == 0xFF;
                anyPart |= a != 0 && a != 0xFF;
            }
            if (anyPart || (anyClear && anySolid)) return Mixed;
        }
        return anySolid ? Solid : Clear;
    };
    std::vector<Patch> out;
    long saved = 0;  // pixels left out or copied unblended
    for (int y = 0; y < height; y += block) {
        int h = std::min(block, height - y);
        Kind run = Clear;
        int runStart = 0;
        auto close = [&](int x) {
            if (run != Clear && x > runStart) out.push_back({runStart, y, x - runStart, h, run == Solid});
        };
        for (int x = 0; x < width; x += block) {
            int w = std::min(block, width - x);
            Kind k = kindOf(x, y, x + w, y + h);
            if (k != Mixed) saved += long{w} * h;
            if (k != run) {
                close(x);
                run = k;
                runStart = x;
            }
        }
        close(width);
    }
    // Only worth the extra copies when a good share of the image is clear or solid.
    if (saved * 4 < long{width} * height) return {};
    return out;
}

Painter::Painter(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

/// Any linear map: the piece as two textured triangles.
void Painter::drawTriangles(const Placement& p, const TextureView& t, const Piece& q, const Color& tint) const {
    SDL_Color col{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    auto vertex = [&](float x, float y, float u, float v) {
        Vec2 s = p.apply(x, y);
        return SDL_Vertex{{s.x, s.y}, col, {u, 1 - v}};
    };
    SDL_Vertex v[4] = {vertex(q.x0, q.y0, q.u0, q.v0), vertex(q.x1, q.y0, q.u1, q.v0), vertex(q.x1, q.y1, q.u1, q.v1),
                       vertex(q.x0, q.y1, q.u0, q.v1)};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, t.texture, v, 4, index, 6);
}

void Painter::draw(const Placement& p, const TextureView& t, const Piece& q, const Color& tint) const {
    if (p.flat() || q.x1 <= q.x0 || q.y1 <= q.y0 || !t.texture) return;
    if (p.skewed) return drawTriangles(p, t, q, tint);
    // In the turned frame the piece is an upright rectangle around the origin.
    float xa = p.sx * q.x0, xb = p.sx * q.x1;
    float ya = p.sy * q.y0, yb = p.sy * q.y1;
    SDL_FRect dst{p.origin.x + std::min(xa, xb), p.origin.y - std::max(ya, yb), std::fabs(xb - xa), std::fabs(yb - ya)};
    int sx0 = static_cast<int>(std::lround(q.u0 * static_cast<float>(t.width)));
    int sx1 = static_cast<int>(std::lround(q.u1 * static_cast<float>(t.width)));
    int sy0 = static_cast<int>(std::lround((1 - q.v1) * static_cast<float>(t.height)));
    int sy1 = static_cast<int>(std::lround((1 - q.v0) * static_cast<float>(t.height)));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    int flip = (p.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (p.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    // A whole image shown upright at (within a pixel or two of) its raster size is copied pixel
    // for pixel: crisp, and a plain blit rather than a stretch. The rasteriser may round a big
    // image's size up by a pixel or so; stretching by that little is not seen, but costs SDL's
    // software renderer five times a plain copy.
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    float near = std::max(1.5f, 0.003f * std::max(w, h));
    if (p.angle == 0 && src.w == t.width && src.h == t.height && std::fabs(dst.w - w) < near + 0.01f && std::fabs(dst.h - h) < near + 0.01f)
        dst = {std::round(dst.x + (dst.w - w) / 2), std::round(dst.y + (dst.h - h) / 2), w, h};
    SDL_FPoint pivot{p.origin.x - dst.x, p.origin.y - dst.y};
    Uint8 alpha = channel(tint.a);
    SDL_SetTextureColorMod(t.texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(t.texture, alpha);
    SDL_SetTextureBlendMode(t.texture, t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL's software renderer turns a smoothed copy several times slower than a plain one;
    // its frames are for screenshots, so turned pieces give up the smoothing there.
    bool plainTurn = m_software && p.angle != 0;
    // Big images with clear or solid areas go patch by patch when upright. SDL's software
    // renderer stretches each patch on its own grid, so there only copies at the raster size.
    if (p.angle == 0 && !t.patches.empty() && !(t.opaque && alpha == 255) &&
        (!m_software || (dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h))))
        return drawPatches(t, src, dst, flip, alpha != 255);
    if (plainTurn) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(m_renderer, t.texture, &src, &dst, p.angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    if (plainTurn) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
}

void Painter::drawPatches(const TextureView& t, const SDL_Rect& src, const SDL_FRect& dst, int flip, bool blendAll) const {
    const float kx = dst.w / static_cast<float>(src.w), ky = dst.h / static_cast<float>(src.h);
    // Shared edges of neighbouring patches come out of the same sums, so they meet exactly.
    auto edgeX = [&](int x) {
        float d = static_cast<float>(x - src.x) * kx;
        return (flip & SDL_FLIP_HORIZONTAL) ? dst.x + dst.w - d : dst.x + d;
    };
    auto edgeY = [&](int y) {
        float d = static_cast<float>(y - src.y) * ky;
        return (flip & SDL_FLIP_VERTICAL) ? dst.y + dst.h - d : dst.y + d;
    };
    SDL_BlendMode current = SDL_BLENDMODE_INVALID;
    for (const Patch& patch : t.patches) {
        int x0 = std::max(patch.x, src.x), x1 = std::min(patch.x + patch.w, src.x + src.w);
        int y0 = std::max(patch.y, src.y), y1 = std::min(patch.y + patch.h, src.y + src.h);
        if (x1 <= x0 || y1 <= y0) continue;
        SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
        float ax = edgeX(x0), bx = edgeX(x1), ay = edgeY(y0), by = edgeY(y1);
        SDL_FRect to{std::min(ax, bx), std::min(ay, by), std::fabs(bx - ax), std::fabs(by - ay)};
        SDL_BlendMode mode = patch.opaque && !blendAll ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (mode != current) SDL_SetTextureBlendMode(t.texture, current = mode);
        if (flip) SDL_RenderCopyExF(m_renderer, t.texture, &part, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else SDL_RenderCopyF(m_renderer, t.texture, &part, &to);
    }
}

}  // namespace eng
