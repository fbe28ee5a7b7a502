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
    // A whole image shown upright at (within a pixel of) its raster size is copied pixel for
    // pixel: crisp, and a plain blit rather than a stretch.
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    if (p.angle == 0 && src.w == t.width && src.h == t.height && std::fabs(dst.w - w) < 1.5f && std::fabs(dst.h - h) < 1.5f)
        dst = {std::round(dst.x + (dst.w - w) / 2), std::round(dst.y + (dst.h - h) / 2), w, h};
    SDL_FPoint pivot{p.origin.x - dst.x, p.origin.y - dst.y};
    Uint8 alpha = channel(tint.a);
    SDL_SetTextureColorMod(t.texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(t.texture, alpha);
    SDL_SetTextureBlendMode(t.texture, t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL's software renderer turns a smoothed copy several times slower than a plain one;
    // its frames are for screenshots, so turned pieces give up the smoothing there.
    bool plainTurn = m_software && p.angle != 0;
    if (plainTurn) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(m_renderer, t.texture, &src, &dst, p.angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    if (plainTurn) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
}

}  // namespace eng
