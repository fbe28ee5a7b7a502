#include "engine/render/placement.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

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
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) + long{y} * pitch);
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

namespace {

double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double areaOf(const std::vector<Vec2>& poly) {
    double a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) a += cross({}, poly[i], poly[(i + 1) % poly.size()]);
    return std::fabs(a) / 2;
}

/// The part of a convex polygon within `x0..x1`, `y0..y1`.
std::vector<Vec2> clipToRect(std::vector<Vec2> poly, float x0, float y0, float x1, float y1) {
    auto side = [&](auto inside, auto cut) {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cut(a, b));
        }
        poly.swap(out);
    };
    auto atX = [](float x) {
        return [x](const Vec2& a, const Vec2& b) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](float y) {
        return [y](const Vec2& a, const Vec2& b) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    side([&](const Vec2& v) { return v.x >= x0; }, atX(x0));
    side([&](const Vec2& v) { return v.x <= x1; }, atX(x1));
    side([&](const Vec2& v) { return v.y >= y0; }, atY(y0));
    side([&](const Vec2& v) { return v.y <= y1; }, atY(y1));
    return poly;
}

}  // namespace

std::vector<Vec2> findOutline(const std::uint32_t* pixels, int width, int height, int pitch) {
    if (width < 8 || height < 8) return {};
    // Each row's visible span, as the corners of the squares a smoothed copy reads them from
    // (a pixel and one more each side: bilinear filtering reaches half a pixel past the centre
    // of the next), then their convex hull.
    std::vector<Vec2> points;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * pitch);
        int x0 = 0, x1 = width - 1;
        while (x0 < width && (row[x0] >> 24) == 0) ++x0;
        if (x0 == width) continue;
        while ((row[x1] >> 24) == 0) --x1;
        const float l = static_cast<float>(x0 - 1), r = static_cast<float>(x1 + 2);
        const float t = static_cast<float>(y - 1), b = static_cast<float>(y + 2);
        points.insert(points.end(), {Vec2{l, t}, Vec2{l, b}, Vec2{r, t}, Vec2{r, b}});
    }
    if (points.empty()) return {};
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // Andrew's monotone chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    // Down to six corners: each time, the edge whose neighbours, drawn on until they meet,
    // add the least area is left out.
    while (hull.size() > 6) {
        const std::size_t n = hull.size();
        double best = 1e30;
        std::size_t at = n;
        Vec2 meet{};
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 &p0 = hull[(i + n - 1) % n], &p1 = hull[i], &p2 = hull[(i + 1) % n], &p3 = hull[(i + 2) % n];
            const double dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p3.x - p2.x, dy2 = p3.y - p2.y;
            const double den = dx1 * dy2 - dy1 * dx2;
            if (std::fabs(den) < 1e-9) continue;
            const double s = ((p2.x - p1.x) * dy2 - (p2.y - p1.y) * dx2) / den;  // along p0->p1, past p1
            const double u = ((p2.x - p1.x) * dy1 - (p2.y - p1.y) * dx1) / den;  // along p2->p3, before p2
            if (s < 0 || u > 0) continue;  // the lines meet on the inside
            const Vec2 q{static_cast<float>(p1.x + s * dx1), static_cast<float>(p1.y + s * dy1)};
            const double added = std::fabs(cross(p1, q, p2)) / 2;
            if (added < best) best = added, at = i, meet = q;
        }
        if (at == n) break;
        hull[at] = meet;
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>((at + 1) % n));
    }
    hull = clipToRect(std::move(hull), 0, 0, static_cast<float>(width), static_cast<float>(height));
    // Worth it only when it leaves out a good part of the rectangle.
    if (hull.size() < 3 || areaOf(hull) > 0.85 * width * height) return {};
    return hull;
}

std::uint64_t nextTextureSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

/// One call to SDL, kept until the frame ends. Textures are told apart by their serial, so a
/// call on a texture made later at a freed one's address is never taken for the old one.
struct Painter::Command {
    enum Kind : std::uint8_t { Copy, Triangles, Fill, Clip } kind = Copy;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    int blend = SDL_BLENDMODE_NONE;
    bool nearest = false;
    bool whole = false;  // Fill, Clip: the whole target
    int flip = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;
    SDL_Rect src{}, rect{};
    SDL_FRect dst{};
    float angle = 0;
    SDL_FPoint pivot{};
    SDL_Vertex v[4]{};
    const std::vector<Vec2>* outline = nullptr;  // Copy: the texture's outline, used in the frame it was kept

    /// Draws something, rather than setting what later calls do.
    bool paints() const { return kind == Copy || kind == Triangles || (kind == Fill && blend != SDL_BLENDMODE_NONE); }
    bool operator==(const Command& o) const {
        auto sameRect = [](const SDL_Rect& x, const SDL_Rect& y) {
            return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
        };
        if (kind != o.kind || r != o.r || g != o.g || b != o.b || a != o.a || blend != o.blend || whole != o.whole)
            return false;
        switch (kind) {
        case Fill:
        case Clip:
            return whole || sameRect(rect, o.rect);
        case Copy:
            return texture == o.texture && serial == o.serial && nearest == o.nearest && flip == o.flip &&
                   sameRect(src, o.src) && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
                   dst.h == o.dst.h && angle == o.angle &&
                   (angle == 0 || (pivot.x == o.pivot.x && pivot.y == o.pivot.y));
        case Triangles:
            if (texture != o.texture || serial != o.serial) return false;
            for (int i = 0; i < 4; ++i)
                if (v[i].position.x != o.v[i].position.x || v[i].position.y != o.v[i].position.y ||
                    v[i].tex_coord.x != o.v[i].tex_coord.x || v[i].tex_coord.y != o.v[i].tex_coord.y)
                    return false;
            return true;
        }
        return false;
    }
};

struct Painter::Frame {
    bool recording = false;
    bool useLayer = true;
    std::vector<Command> now, before;  // this frame's calls and the last frame's
    std::vector<Command> layered;  // the calls the layer holds the result of
    std::array<std::size_t, 4> held{};  // calls alike with the frame before, in the last frames
    SDL_Texture* layer = nullptr;
    int layerWidth = 0, layerHeight = 0;
    bool clipped = false;  // the clip the calls so far left, for cutting copies to it
    SDL_Rect clip{};
    FrameStats stats;
    int shownWidth = 0, shownHeight = 0;  // the window the last frame was drawn into whole (0: none)
};

/// Turned copies made once (see Painter::turned), least recently used dropped past a budget.
struct Painter::TurnCache {
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, float, float, float, int, bool>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        int width = 0, height = 0, ox = 0, oy = 0;  // size, and where the copy's own rectangle starts in it
        std::uint64_t lastUsed = 0;
    };
    bool on = true;
    std::map<Key, Entry> entries;
    std::map<Key, std::uint64_t> seen;  // asked for, last on that frame, and not made
    std::uint64_t frame = 1;
    std::size_t bytes = 0;
    std::size_t usedThisFrame = 0;
    static constexpr std::size_t kBudget = std::size_t{12} << 20;

    void clear() {
        for (auto& [key, e] : entries) SDL_DestroyTexture(e.texture);
        entries.clear();
        seen.clear();
        bytes = 0;
    }
    void endFrame() {
        ++frame;
        if (seen.size() > 4096) seen.clear();
        if (bytes <= kBudget) return;
        // Down to three quarters of the budget at once, so that this sort is seldom needed.
        std::vector<std::map<Key, Entry>::iterator> byAge;
        for (auto it = entries.begin(); it != entries.end(); ++it) byAge.push_back(it);
        std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        for (auto it : byAge) {
            if (bytes <= kBudget / 4 * 3 || it->second.lastUsed + 1 >= frame) break;
            bytes -= static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
            SDL_DestroyTexture(it->second.texture);
            entries.erase(it);
        }
    }
};

Painter::Painter(SDL_Renderer* renderer)
    : m_renderer(renderer), m_frame(std::make_unique<Frame>()), m_turns(std::make_unique<TurnCache>()) {
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Painter::~Painter() {
    if (m_frame) dropLayer();
    if (m_turns) m_turns->clear();
}
Painter::Painter(Painter&&) noexcept = default;
Painter& Painter::operator=(Painter&&) noexcept = default;

void Painter::emit(const Command& c) {
    if (c.kind == Command::Clip) {
        m_frame->clipped = !c.whole;
        m_frame->clip = c.rect;
    }
    if (m_frame->recording) m_frame->now.push_back(c);
    else run(c);
}

void Painter::run(const Command& c) {
    switch (c.kind) {
    case Command::Clip:
        SDL_RenderSetClipRect(m_renderer, c.whole ? nullptr : &c.rect);
        break;
    case Command::Fill:
        SDL_SetRenderDrawBlendMode(m_renderer, static_cast<SDL_BlendMode>(c.blend));
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(m_renderer, c.whole ? nullptr : &c.rect);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        break;
    case Command::Copy:
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
        if (c.nearest) SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(m_renderer, c.texture, &c.src, &c.dst, c.angle, &c.pivot,
                          static_cast<SDL_RendererFlip>(c.flip));
        if (c.nearest) {
            // A renderer that batches its calls reads the scale mode when it runs them: set back
            // before that, the copy would be smoothed after all (and turned several times slower).
            SDL_RenderFlush(m_renderer);
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        }
        break;
    case Command::Triangles: {
        static const int kIndex[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(m_renderer, c.texture, c.v, 4, kIndex, 6);
        break;
    }
    }
}

std::size_t Painter::runCopies(const std::vector<Command>& calls, std::size_t i, std::size_t end) {
    const Command& first = calls[i];
    if (m_software || !m_geometry || first.kind != Command::Copy || first.nearest) {
        run(first);
        return i + 1;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(first.texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) {
        run(first);
        return i + 1;
    }
    // Each copy as SDL's own copy would place it: the source rectangle stretched over `dst`,
    // mirrored in it, then turned about the pivot (clockwise on the screen).
    thread_local std::vector<SDL_Vertex> vertices;
    thread_local std::vector<int> indices;
    vertices.clear(), indices.clear();
    const float ku = 1.0f / static_cast<float>(tw), kv = 1.0f / static_cast<float>(th);
    // A copy at the raster size on whole pixels reads each pixel at its centre, where smoothing
    // gives the pixel itself: such copies are sampled nearest, which a software GL does far faster.
    auto aligned = [](const Command& c) {
        return c.angle == 0 && c.dst.w == static_cast<float>(c.src.w) && c.dst.h == static_cast<float>(c.src.h) &&
               c.dst.x == std::floor(c.dst.x) && c.dst.y == std::floor(c.dst.y);
    };
    const bool nearest = aligned(first);
    std::size_t j = i;
    for (; j < end; ++j) {
        const Command& c = calls[j];
        if (c.kind != Command::Copy || c.texture != first.texture || c.blend != first.blend || c.nearest ||
            aligned(c) != nearest)
            break;
        const double a = static_cast<double>(c.angle) * 3.14159265358979323846 / 180;
        const float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
        const float kx = c.dst.w / static_cast<float>(c.src.w), ky = c.dst.h / static_cast<float>(c.src.h);
        const SDL_Color col{c.r, c.g, c.b, c.a};
        auto vertex = [&](float tx, float ty) {
            float x = (tx - static_cast<float>(c.src.x)) * kx, y = (ty - static_cast<float>(c.src.y)) * ky;
            if (c.flip & SDL_FLIP_HORIZONTAL) x = c.dst.w - x;
            if (c.flip & SDL_FLIP_VERTICAL) y = c.dst.h - y;
            if (c.angle != 0) {
                const float dx = x - c.pivot.x, dy = y - c.pivot.y;
                x = c.pivot.x + dx * cs - dy * sn, y = c.pivot.y + dx * sn + dy * cs;
            }
            vertices.push_back(SDL_Vertex{{c.dst.x + x, c.dst.y + y}, col, {tx * ku, ty * kv}});
        };
        const int base = static_cast<int>(vertices.size());
        if (c.outline) {
            for (const Vec2& p : *c.outline) vertex(p.x, p.y);
        } else {
            const auto x0 = static_cast<float>(c.src.x), y0 = static_cast<float>(c.src.y);
            const auto x1 = static_cast<float>(c.src.x + c.src.w), y1 = static_cast<float>(c.src.y + c.src.h);
            vertex(x0, y0), vertex(x1, y0), vertex(x1, y1), vertex(x0, y1);
        }
        for (int k = base + 1; k + 1 < static_cast<int>(vertices.size()); ++k)
            indices.insert(indices.end(), {base, k, k + 1});
    }
    SDL_SetTextureColorMod(first.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(first.texture, 255);
    SDL_SetTextureBlendMode(first.texture, static_cast<SDL_BlendMode>(first.blend));
    if (nearest) SDL_SetTextureScaleMode(first.texture, SDL_ScaleModeNearest);
    SDL_RenderGeometry(m_renderer, first.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    if (nearest) SDL_SetTextureScaleMode(first.texture, SDL_ScaleModeLinear);
    return j;
}

void Painter::setGeometry(bool on) { m_geometry = on; }

void Painter::fill(const SDL_Rect* rect, const Color& c) {
    Command f;
    f.kind = Command::Fill;
    f.r = channel(c.r), f.g = channel(c.g), f.b = channel(c.b), f.a = channel(c.a);
    f.blend = f.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    f.whole = rect == nullptr;
    if (rect) f.rect = *rect;
    emit(f);
}

void Painter::setClip(const SDL_Rect* rect) {
    Command c;
    c.kind = Command::Clip;
    c.whole = rect == nullptr;
    if (rect) c.rect = *rect;
    emit(c);
}

void Painter::beginFrame() {
    m_frame->recording = true;
    m_frame->now.clear();
}

void Painter::setTurnCache(bool on) {
    m_turns->on = on;
    if (!on) m_turns->clear();
}

void Painter::dropLayer() {
    m_turns->clear();
    if (m_frame->layer) SDL_DestroyTexture(m_frame->layer);
    m_frame->layer = nullptr;
    m_frame->layered.clear();
    m_frame->before.clear();
    m_frame->held.fill(0);
    m_frame->shownWidth = m_frame->shownHeight = 0;
}

void Painter::setLayered(bool on) {
    m_frame->useLayer = on;
    if (!on) dropLayer();
}

Painter::FrameStats Painter::lastFrame() const { return m_frame->stats; }

void Painter::endFrame() {
    Frame& f = *m_frame;
    f.recording = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (f.layer && (w != f.layerWidth || h != f.layerHeight)) dropLayer();
    auto common = [](const std::vector<Command>& a, const std::vector<Command>& b) {
        std::size_t n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
        return n;
    };
    if (redrawChanged(w, h)) {
        f.before.swap(f.now);
        f.now.clear();
        m_turns->endFrame();
        return;
    }
    const std::size_t same = f.useLayer ? common(f.now, f.before) : 0;
    // The layer takes what has held still for several frames: a thing that moves on some
    // frames and not on others would have it rebuilt at every change.
    std::rotate(f.held.rbegin(), f.held.rbegin() + 1, f.held.rend());
    f.held[0] = same;
    const std::size_t target = *std::min_element(f.held.begin(), f.held.end());
    const bool layerHolds = f.layer && common(f.now, f.layered) == f.layered.size();
    f.stats = {f.now.size(), 0, false, m_turns->usedThisFrame, -1};
    m_turns->usedThisFrame = 0;
    std::size_t from = 0;
    auto paints = [&](std::size_t n) {
        return std::count_if(f.now.begin(), f.now.begin() + static_cast<std::ptrdiff_t>(n),
                             [](const Command& c) { return c.paints(); });
    };
    if (layerHolds && target <= f.layered.size()) {
        from = f.layered.size();
    } else if (paints(target) >= 2) {
        if (!f.layer) {
            SDL_Window* window = SDL_RenderGetWindow(m_renderer);
            Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_ARGB8888};
            if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
            f.layer = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
            f.layerWidth = w, f.layerHeight = h;
        }
        if (f.layer && SDL_SetRenderTarget(m_renderer, f.layer) == 0) {
            SDL_SetTextureBlendMode(f.layer, SDL_BLENDMODE_NONE);
            for (std::size_t i = 0; i < target;) i = runCopies(f.now, i, target);
            SDL_SetRenderTarget(m_renderer, nullptr);
            f.layered.assign(f.now.begin(), f.now.begin() + static_cast<std::ptrdiff_t>(target));
            from = target;
            f.stats.rebuilt = true;
        } else {
            dropLayer();
        }
    } else if (layerHolds) {
        from = f.layered.size();
    }
    if (from > 0) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_RenderCopy(m_renderer, f.layer, nullptr, nullptr);
        // The calls after the layer start from the clip its calls left.
        const Command* clip = nullptr;
        for (std::size_t i = 0; i < from; ++i)
            if (f.now[i].kind == Command::Clip) clip = &f.now[i];
        if (clip) run(*clip);
        f.stats.fromLayer = from;
    }
    for (std::size_t i = from; i < f.now.size();) i = runCopies(f.now, i, f.now.size());
    const bool onScreen = SDL_GetRenderTarget(m_renderer) == nullptr;
    f.shownWidth = onScreen ? w : 0, f.shownHeight = onScreen ? h : 0;
    f.before.swap(f.now);
    f.now.clear();
    m_turns->endFrame();
}

namespace {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

}  // namespace

bool Painter::redrawChanged(int w, int h) {
    Frame& f = *m_frame;
    if (!m_software || !f.useLayer || f.shownWidth != w || f.shownHeight != h || f.now.empty() || f.before.empty() ||
        SDL_GetRenderTarget(m_renderer) != nullptr)
        return false;
    const SDL_Rect screen{0, 0, w, h};
    // What a call may touch on the screen, with a pixel to spare for smoothing and rounding.
    auto reach = [&](const Command& c) -> SDL_Rect {
        switch (c.kind) {
        case Command::Fill:
            return c.whole ? screen : c.rect;
        case Command::Copy: {
            float x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
            if (c.angle != 0) {
                float r = std::hypot(c.dst.w, c.dst.h);
                x0 = c.dst.x + c.pivot.x - r, x1 = c.dst.x + c.pivot.x + r, y0 = c.dst.y + c.pivot.y - r,
                y1 = c.dst.y + c.pivot.y + r;
            }
            int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
            return {ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix, static_cast<int>(std::ceil(y1)) + 1 - iy};
        }
        case Command::Triangles: {
            float x0 = c.v[0].position.x, x1 = x0, y0 = c.v[0].position.y, y1 = y0;
            for (const SDL_Vertex& v : c.v)
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x), y0 = std::min(y0, v.position.y),
                y1 = std::max(y1, v.position.y);
            int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
            return {ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix, static_cast<int>(std::ceil(y1)) + 1 - iy};
        }
        case Command::Clip:
            return {};
        }
        return {};
    };
    // What changed: call by call when there are as many calls as before, else the calls between
    // the longest runs alike at the start and at the end (something came or went).
    SDL_Rect dirty{};
    auto changed = [&](const Command& c) {
        if (c.kind == Command::Clip) return false;  // another frame altogether
        dirty = unite(dirty, reach(c));
        return true;
    };
    if (f.now.size() == f.before.size()) {
        for (std::size_t i = 0; i < f.now.size(); ++i)
            if (!(f.now[i] == f.before[i]) && (!changed(f.now[i]) || !changed(f.before[i]))) return false;
    } else {
        const std::size_t n = std::min(f.now.size(), f.before.size());
        std::size_t head = 0, tail = 0;
        while (head < n && f.now[head] == f.before[head]) ++head;
        while (tail < n - head && f.now[f.now.size() - 1 - tail] == f.before[f.before.size() - 1 - tail]) ++tail;
        for (std::size_t i = head; i + tail < f.now.size(); ++i)
            if (!changed(f.now[i])) return false;
        for (std::size_t i = head; i + tail < f.before.size(); ++i)
            if (!changed(f.before[i])) return false;
    }
    dirty = meet(dirty, screen);
    // A stretched or turned copy, or triangles, cut by the clip may come out a little
    // differently from the whole: the region grows until each lies wholly in or out of it.
    // A copy stretched from a single row or column of pixels (flat scenery drawn on past the
    // view) is that row over and over, whichever part of it is drawn.
    auto exactWhenCut = [](const Command& c) {
        return c.kind == Command::Fill || (c.kind == Command::Copy && c.angle == 0 && c.flip == 0 &&
                                           (c.dst.w == static_cast<float>(c.src.w) || c.src.w == 1) &&
                                           (c.dst.h == static_cast<float>(c.src.h) || c.src.h == 1));
    };
    for (bool grown = true; grown && dirty.w > 0;) {
        grown = false;
        for (const Command& c : f.now) {
            if (c.kind == Command::Clip || exactWhenCut(c)) continue;
            SDL_Rect r = meet(reach(c), screen);
            if (r.w > 0 && r.h > 0 && meet(r, dirty).w > 0 && meet(r, dirty).h > 0 && !inside(r, dirty))
                dirty = unite(dirty, r), grown = true;
        }
    }
    if (long{dirty.w} * dirty.h * 5 > long{w} * h * 2) return false;  // most of the screen: drawn whole
    f.stats = {f.now.size(), 0, false, m_turns->usedThisFrame, long{dirty.w} * dirty.h};
    m_turns->usedThisFrame = 0;
    if (dirty.w <= 0 || dirty.h <= 0) return true;  // nothing changed
    // Every call again, those that reach the region, each clipped to it as well.
    bool empty = false;
    SDL_Rect clip = dirty;
    SDL_RenderSetClipRect(m_renderer, &dirty);
    for (const Command& c : f.now) {
        if (c.kind == Command::Clip) {
            clip = c.whole ? dirty : meet(c.rect, dirty);
            empty = clip.w <= 0 || clip.h <= 0;
            if (!empty) SDL_RenderSetClipRect(m_renderer, &clip);
            continue;
        }
        SDL_Rect r = meet(reach(c), dirty);
        if (empty || r.w <= 0 || r.h <= 0) continue;
        if (c.kind != Command::Copy || c.angle != 0 || c.flip != 0 || (c.src.w != 1 && c.src.h != 1)) {
            run(c);
            continue;
        }
        // A row or column stretched out: SDL would find no whole source pixel for a cut of it
        // and draw nothing, so it is stretched over the clipped span alone.
        Command part = c;
        if (c.src.h == 1 && c.dst.h != 1) {
            float y0 = std::max(c.dst.y, static_cast<float>(clip.y));
            float y1 = std::min(c.dst.y + c.dst.h, static_cast<float>(clip.y + clip.h));
            part.dst.y = y0, part.dst.h = y1 - y0;
        }
        if (c.src.w == 1 && c.dst.w != 1) {
            float x0 = std::max(c.dst.x, static_cast<float>(clip.x));
            float x1 = std::min(c.dst.x + c.dst.w, static_cast<float>(clip.x + clip.w));
            part.dst.x = x0, part.dst.w = x1 - x0;
        }
        if (part.dst.w > 0 && part.dst.h > 0) run(part);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return true;
}

bool Painter::turned(const TextureView& t, const SDL_Rect& src, const SDL_FRect& dst, float angle, float pivotX,
                     float pivotY, int flip, const Color& tint, bool nearest) {
    TurnCache& tc = *m_turns;
    // SDL's software renderer takes the copy's rectangle in whole pixels, cut towards zero.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), w = static_cast<int>(dst.w),
              h = static_cast<int>(dst.h);
    if (!tc.on || w < 1 || h < 1) return false;
    const TurnCache::Key key{t.serial, src.x, src.y, src.w, src.h, w, h, angle, pivotX, pivotY, flip, nearest};
    auto found = tc.entries.find(key);
    if (found == tc.entries.end()) {
        // Made on the second frame in a row that asks for it: a copy that changes every frame
        // (a wheel rolling, a sign swinging) comes back to a turn only now and then, and by then
        // its turning would have been made, held and dropped for nothing.
        auto s = tc.seen.find(key);
        if (s == tc.seen.end() || s->second + 1 != tc.frame) {
            tc.seen[key] = tc.frame;
            return false;
        }
        tc.seen.erase(s);
        // Where the turned rectangle lands, about the pivot, with two pixels to spare each side.
        const double a = static_cast<double>(angle) * 3.14159265358979323846 / 180, c = std::cos(a), sn = std::sin(a);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (auto [px, py] : {std::pair{0.0, 0.0}, {double(w), 0.0}, {double(w), double(h)}, {0.0, double(h)}}) {
            double rx = pivotX + (px - pivotX) * c - (py - pivotY) * sn,
                   ry = pivotY + (px - pivotX) * sn + (py - pivotY) * c;
            x0 = std::min(x0, rx), y0 = std::min(y0, ry), x1 = std::max(x1, rx), y1 = std::max(y1, ry);
        }
        TurnCache::Entry e;
        e.ox = 2 - static_cast<int>(std::floor(x0)), e.oy = 2 - static_cast<int>(std::floor(y0));
        e.width = static_cast<int>(std::ceil(x1)) + e.ox + 2, e.height = static_cast<int>(std::ceil(y1)) + e.oy + 2;
        e.texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.width, e.height);
        if (!e.texture) return false;
        SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
        SDL_Rect clip{};
        const bool clipped = SDL_RenderIsClipEnabled(m_renderer);
        if (clipped) SDL_RenderGetClipRect(m_renderer, &clip);
        bool ok = SDL_SetRenderTarget(m_renderer, e.texture) == 0;
        if (ok) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
            SDL_RenderClear(m_renderer);
            // Copied, not blended: the texture holds exactly the pixels SDL's turning makes.
            SDL_SetTextureColorMod(t.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(t.texture, 255);
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
            if (nearest) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
            SDL_FRect at{static_cast<float>(e.ox), static_cast<float>(e.oy), static_cast<float>(w),
                         static_cast<float>(h)};
            SDL_FPoint pivot{pivotX, pivotY};
            ok = SDL_RenderCopyExF(m_renderer, t.texture, &src, &at, angle, &pivot,
                                   static_cast<SDL_RendererFlip>(flip)) == 0;
            if (nearest) {
                SDL_RenderFlush(m_renderer);  // run with the scale mode it was given (see `run`)
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            }
            SDL_SetRenderTarget(m_renderer, target);
            SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
        }
        if (!ok) {
            SDL_DestroyTexture(e.texture);
            return false;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.serial = nextTextureSerial();
        tc.bytes += static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4;
        found = tc.entries.emplace(key, e).first;
    }
    TurnCache::Entry& e = found->second;
    e.lastUsed = tc.frame;
    ++tc.usedThisFrame;
    Command cmd;
    cmd.kind = Command::Copy;
    cmd.texture = e.texture;
    cmd.serial = e.serial;
    cmd.src = {0, 0, e.width, e.height};
    cmd.dst = {static_cast<float>(x - e.ox), static_cast<float>(y - e.oy), static_cast<float>(e.width),
               static_cast<float>(e.height)};
    cmd.r = channel(tint.r), cmd.g = channel(tint.g), cmd.b = channel(tint.b), cmd.a = channel(tint.a);
    // Blended even for a solid picture: the corners around the turned rectangle are clear.
    cmd.blend = SDL_BLENDMODE_BLEND;
    emit(cmd);
    return true;
}

/// Any linear map: the piece as two textured triangles.
void Painter::drawTriangles(const Placement& p, const TextureView& t, const Piece& q, const Color& tint) {
    SDL_Color col{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    auto vertex = [&](float x, float y, float u, float v) {
        Vec2 s = p.apply(x, y);
        return SDL_Vertex{{s.x, s.y}, col, {u, 1 - v}};
    };
    Command c;
    c.kind = Command::Triangles;
    c.texture = t.texture;
    c.serial = t.serial;
    c.r = col.r, c.g = col.g, c.b = col.b, c.a = col.a;
    c.v[0] = vertex(q.x0, q.y0, q.u0, q.v0), c.v[1] = vertex(q.x1, q.y0, q.u1, q.v0);
    c.v[2] = vertex(q.x1, q.y1, q.u1, q.v1), c.v[3] = vertex(q.x0, q.y1, q.u0, q.v1);
    emit(c);
}

namespace {

/// Cuts one axis of a stretched copy (`d0`, `dn`: where on the target; `s0`, `sn`: which source
/// pixels) down to what reaches `lo..hi`, by whole source pixels and one more each side, so that
/// the smoothing inside what shows is what the whole copy would give and the scale stays.
void cutAxis(float& d0, float& dn, int& s0, int& sn, float lo, float hi, bool flipped) {
    float v0 = std::max(d0, lo), v1 = std::min(d0 + dn, hi);
    if (sn == 1) {  // one source pixel stretched: the same colour all along
        d0 = v0, dn = v1 - v0;
        return;
    }
    float k = dn / static_cast<float>(sn);
    float a = (v0 - d0) / k, b = (v1 - d0) / k;
    if (flipped) std::tie(a, b) = std::pair{static_cast<float>(sn) - b, static_cast<float>(sn) - a};
    int i0 = std::max(0, static_cast<int>(std::floor(a)) - 1), i1 = std::min(sn, static_cast<int>(std::ceil(b)) + 1);
    if (i0 == 0 && i1 == sn) return;
    d0 += static_cast<float>(flipped ? sn - i1 : i0) * k;
    dn = static_cast<float>(i1 - i0) * k;
    s0 += i0, sn = i1 - i0;
}

/// One part of a copy cut exactly at the target's edge, along one axis: source pixels
/// `s0 .. s0 + sn` to target pixels `d0 .. d0 + dn` (whole pixels).
struct Segment {
    int s0, sn;
    float d0, dn;
};

/// Cuts one axis of an unmirrored stretched copy so that nothing reaches past `lo..hi` (whole
/// pixels): the source pixels wholly inside keep their place and scale, and the part of a pixel
/// left at each edge is filled by that pixel alone. At most three segments; none when nothing shows.
int cutExactly(float d0, float dn, int s0, int sn, float lo, float hi, Segment out[3]) {
    float v0 = std::max(d0, lo), v1 = std::min(d0 + dn, hi);
    if (v1 <= v0) return 0;
    float k = dn / static_cast<float>(sn);
    float a = (v0 - d0) / k, b = (v1 - d0) / k;  // the edges of what shows, in source pixels
    int i0 = std::clamp(static_cast<int>(std::ceil(a - 1e-4f)), 0, sn),
        i1 = std::clamp(static_cast<int>(std::floor(b + 1e-4f)), 0, sn);
    float x0 = std::round(v0), x1 = std::round(v1);
    if (i1 <= i0) {  // less than a whole source pixel or two shows: what shows, as it is
        int j0 = std::clamp(static_cast<int>(std::floor(a)), 0, sn - 1),
            j1 = std::clamp(static_cast<int>(std::ceil(b)), j0 + 1, sn);
        out[0] = {s0 + j0, j1 - j0, x0, x1 - x0};
        return x1 > x0 ? 1 : 0;
    }
    int n = 0;
    float m0 = std::max(x0, std::round(d0 + static_cast<float>(i0) * k)),
          m1 = std::min(x1, std::round(d0 + static_cast<float>(i1) * k));
    if (m0 > x0) out[n++] = {s0 + i0 - 1, 1, x0, m0 - x0};
    if (m1 > m0) out[n++] = {s0 + i0, i1 - i0, m0, m1 - m0};
    if (x1 > m1) out[n++] = {s0 + std::min(i1, sn - 1), 1, m1, x1 - m1};
    return n;
}

}  // namespace

void Painter::copy(const TextureView& t, const SDL_Rect& src, SDL_FRect dst, float angle, float pivotX, float pivotY,
                   int flip, const Color& tint, int blend, bool nearest) {
    // Nothing is sent for a copy that lands wholly outside the clip (or the target).
    float lo[2], hi[2];
    if (m_frame->clipped) {
        lo[0] = static_cast<float>(m_frame->clip.x), hi[0] = lo[0] + static_cast<float>(m_frame->clip.w);
        lo[1] = static_cast<float>(m_frame->clip.y), hi[1] = lo[1] + static_cast<float>(m_frame->clip.h);
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        lo[0] = lo[1] = 0, hi[0] = static_cast<float>(w), hi[1] = static_cast<float>(h);
    }
    float reach = angle == 0 ? 0 : std::hypot(dst.w, dst.h);  // a turned copy stays within this of its pivot
    float bx0 = angle == 0 ? dst.x : dst.x + pivotX - reach, bx1 = angle == 0 ? dst.x + dst.w : dst.x + pivotX + reach;
    float by0 = angle == 0 ? dst.y : dst.y + pivotY - reach, by1 = angle == 0 ? dst.y + dst.h : dst.y + pivotY + reach;
    if (bx1 <= lo[0] || bx0 >= hi[0] || by1 <= lo[1] || by0 >= hi[1]) return;
    if (m_software && !m_turnsVary && (angle != 0 || flip != 0) &&
        turned(t, src, dst, angle, pivotX, pivotY, flip, tint, nearest))
        return;
    Command c;
    c.src = src;
    const bool stretched = dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h);
    const bool pastEdge = dst.x < lo[0] || dst.y < lo[1] || dst.x + dst.w > hi[0] || dst.y + dst.h > hi[1];
    // SDL's software renderer stretches a copy that reaches past the target's edges into a
    // scratch surface of its whole size, cleared and freed again, before clipping it. An
    // upright one is cut exactly at the edge instead, in up to nine parts (the middle, and the
    // part-pixels at the edges and corners), so that SDL stretches it straight into the target.
    if (m_software && angle == 0 && flip == 0 && stretched && pastEdge) {
        Segment xs[3], ys[3];
        int nx = cutExactly(dst.x, dst.w, src.x, src.w, lo[0], hi[0], xs),
            ny = cutExactly(dst.y, dst.h, src.y, src.h, lo[1], hi[1], ys);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                copy(t, SDL_Rect{xs[i].s0, ys[j].s0, xs[i].sn, ys[j].sn},
                     SDL_FRect{xs[i].d0, ys[j].d0, xs[i].dn, ys[j].dn}, 0, 0, 0, 0, tint, blend, nearest);
        return;
    }
    // Mirrored copies go another way in SDL (no scratch surface of the target's size): they are
    // cut to what shows, by whole source pixels and one more.
    if (m_software && angle == 0 && stretched) {
        cutAxis(dst.x, dst.w, c.src.x, c.src.w, lo[0], hi[0], (flip & SDL_FLIP_HORIZONTAL) != 0);
        cutAxis(dst.y, dst.h, c.src.y, c.src.h, lo[1], hi[1], (flip & SDL_FLIP_VERTICAL) != 0);
    }
    c.kind = Command::Copy;
    c.texture = t.texture;
    c.serial = t.serial;
    if (!t.outline.empty() && src.x == 0 && src.y == 0 && src.w == t.width && src.h == t.height) c.outline = &t.outline;
    c.dst = dst;
    c.angle = angle;
    c.pivot = {pivotX, pivotY};
    c.flip = flip;
    c.r = channel(tint.r), c.g = channel(tint.g), c.b = channel(tint.b), c.a = channel(tint.a);
    c.blend = blend;
    c.nearest = nearest;
    emit(c);
}

void Painter::draw(const Placement& p, const TextureView& t, const Piece& q, const Color& tint) {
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
    // for pixel: crisp, and a plain blit rather than a stretch. Raster sizes are whole pixels,
    // and the height follows the width, so a tall image may be off by a pixel or two; stretching
    // by that little is not seen, but costs SDL's software renderer five times a plain copy.
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    float near = std::max(2.0f, 0.005f * std::max(w, h));
    if (p.angle == 0 && src.w == t.width && src.h == t.height && std::fabs(dst.w - w) < near + 0.01f &&
        std::fabs(dst.h - h) < near + 0.01f)
        dst = {std::round(dst.x + (dst.w - w) / 2), std::round(dst.y + (dst.h - h) / 2), w, h};
    // Big images with clear or solid areas go patch by patch when upright. SDL's software
    // renderer stretches each patch on its own grid, so there only copies at the raster size.
    bool solid = t.opaque && channel(tint.a) == 255;
    if (p.angle == 0 && !t.patches.empty() && !solid &&
        (!m_software || (dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h))))
        return drawPatches(t, src, dst, flip, tint);
    // SDL's software renderer turns a smoothed copy several times slower than a plain one;
    // its frames are for screenshots, so turned pieces give up the smoothing there.
    // There, too, turns are kept to steps that move a corner by about a pixel, so that a turned
    // copy can be made once and drawn again (see `turned`).
    float angle = p.angle;
    if (m_software && angle != 0) {
        float step = std::clamp(57.29578f / std::max(1.0f, 0.5f * std::hypot(dst.w, dst.h)), 0.25f, 2.0f);
        angle = std::round(angle / step) * step;
    }
    copy(t, src, dst, angle, p.origin.x - dst.x, p.origin.y - dst.y, flip, tint,
         solid ? int{SDL_BLENDMODE_NONE} : int{SDL_BLENDMODE_BLEND}, m_software && angle != 0);
}

void Painter::drawPatches(const TextureView& t, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                          const Color& tint) {
    const float kx = dst.w / static_cast<float>(src.w), ky = dst.h / static_cast<float>(src.h);
    const bool blendAll = channel(tint.a) != 255;
    // Shared edges of neighbouring patches come out of the same sums, so they meet exactly.
    auto edgeX = [&](int x) {
        float d = static_cast<float>(x - src.x) * kx;
        return (flip & SDL_FLIP_HORIZONTAL) ? dst.x + dst.w - d : dst.x + d;
    };
    auto edgeY = [&](int y) {
        float d = static_cast<float>(y - src.y) * ky;
        return (flip & SDL_FLIP_VERTICAL) ? dst.y + dst.h - d : dst.y + d;
    };
    for (const Patch& patch : t.patches) {
        int x0 = std::max(patch.x, src.x), x1 = std::min(patch.x + patch.w, src.x + src.w);
        int y0 = std::max(patch.y, src.y), y1 = std::min(patch.y + patch.h, src.y + src.h);
        if (x1 <= x0 || y1 <= y0) continue;
        SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
        float ax = edgeX(x0), bx = edgeX(x1), ay = edgeY(y0), by = edgeY(y1);
        SDL_FRect to{std::min(ax, bx), std::min(ay, by), std::fabs(bx - ax), std::fabs(by - ay)};
        copy(t, part, to, 0, 0, 0, flip, tint,
             patch.opaque && !blendAll ? int{SDL_BLENDMODE_NONE} : int{SDL_BLENDMODE_BLEND}, false);
    }
}

}  // namespace eng
