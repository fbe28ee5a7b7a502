#include "engine/render/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/particle_step.h"
#include "engine/render/placement.h"
#include "engine/render/svg_cache.h"
#include "engine/render/text_cache.h"

namespace eng {

namespace {

// Pixels per world unit at 1280x720 (720 px over the 6.4 units of the default view): art
// without a stated sprite size is shown at its own pixel size there.
constexpr float kArtPixelsPerUnit = 112.5f;
constexpr Color kBars{0x2E / 255.0f, 0x2A / 255.0f, 0x24 / 255.0f, 1};
// More pieces than this means tile sizes far too small for the area: drawn as one stretch.
constexpr int kMaxTilesPerSide = 256;

std::uint64_t keyOf(const Object& o) { return (std::uint64_t{o.id().index} << 32) | o.id().generation; }

/// The pieces of a span `a..b` covered by repeats `tile` long, scrolled by `offset` repeats.
struct Span {
    float x0, x1, u0, u1;
};
std::vector<Span> tileSpans(float a, float b, float tile, float offset) {
    float s0 = offset, s1 = (b - a) / tile + offset;
    if (s1 - s0 > kMaxTilesPerSide) return {{a, b, 0, 1}};
    std::vector<Span> out;
    for (float k = std::floor(s0); k < s1; k += 1) {
        float from = std::max(s0, k), to = std::min(s1, k + 1);
        if (to <= from) continue;
        out.push_back({a + (from - offset) * tile, a + (to - offset) * tile, from - k, to - k});
    }
    return out;
}

/// What one drawn object shows, found once per frame.
struct Item {
    int order;
    Object* object;
    enum Kind { Image, Label, Particles, Dimmer } kind;
};

}  // namespace

struct SceneRenderer::Impl {
    Impl(SDL_Renderer* r, std::filesystem::path artDir, std::filesystem::path font, const Trace* t)
        : renderer(r), painter(r), images(r, std::move(artDir), t), texts(r, std::move(font), t) {
        // A GPU stretches a backdrop wider than this at no cost: it is not worth the memory.
        if (!painter.software()) images.setMaxSide(2048);
#ifdef __EMSCRIPTEN__
        // No threads: art asked for that is not made would be made within the frame.
        images.setMakeSoon(true);
#endif
    }

    SDL_Renderer* renderer;
    Painter painter;
    SvgCache images;
    TextCache texts;
    View view;
    SDL_Rect viewRect{};  // the drawn area in pixels: the safe 16:9 view and the scene around it
    SDL_FRect safeRect{};  // the camera's 16:9 view in pixels
    bool warming = false;
    bool collecting = false;  // warming, first pass: note the images wanted, make none
    bool shownNow = false;  // ... and whether the sprite being noted shows on the next frame
    std::vector<std::pair<std::string, int>> wanted, wantedLater;
    // A held start's texts and particles, made a few at a time by `ready`, and the marks that
    // end the scene's warming once they are made.
    World* warmWorld = nullptr;
    std::vector<ObjectId> warmRest;
    std::size_t warmNext = 0;
    std::uint64_t warmMark = 0, warmTextMark = 0;
    /// Makes the texts and particle images `o` shows first.
    void warmObject(Object& o);
    /// Ends a warming: what the last scene had and this one does not use goes.
    void endWarming() {
        warming = false;
        images.endScene(warmMark);
        texts.endScene(warmTextMark);
        warmWorld = nullptr;
        warmRest.clear();
        warmNext = 0;
    }
    // Texts of what the scene keeps hidden (panels, other states), made a few a frame while it
    // plays rather than all on the frame a panel comes in.
    std::vector<ObjectId> textsAhead;
    std::size_t textsAheadNext = 0;
    World* aheadWorld = nullptr;
    void makeTextsAhead();
    /// Art for later held back while the first frame's art is made in the background, so the
    /// two are not in memory half-made at once (see `ready`).
    std::vector<std::pair<std::string, int>> laterPending;
    // Raster size each object was drawn at, this frame and the one before: a size that holds
    // still is rasterised exactly, one that changes (a tween, a pulse) uses a nearby texture.
    std::unordered_map<std::uint64_t, int> sizeNow, sizeBefore;

    void setView(World& world);
    std::vector<Item> drawList(World& world) const;
    void drawItem(const Item& item);
    /// A sprite ready to paint: where, from which image, over which local rectangle.
    struct Aim {
        Placement p;
        const SvgCache::Image* img = nullptr;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        Vec2 tile;  // local size of one repeat of the image
        bool repeats = false;  // tiled or scrolled
    };
    std::optional<Aim> aimSprite(Object& o, Sprite& s);
    void drawSprite(Object& o, Sprite& s);
    void drawEdges(const Aim& a, const Color& tint);
    /// The item is an opaque image over the whole view, so the background need not be filled.
    bool coversView(const Item& item);
    void warmSprite(Object& o, Sprite& s);
    void drawText(Object& o, Text& t);
    void drawParticles(const ParticleEffect& p);
    /// Darkens the whole screen, bars included, whatever its shape.
    void drawDimmer(const Modal& m);
    bool steady(const Object& o, int size);
    bool visible(const Placement& p, float x0, float x1, float y0, float y1, bool backdrop = false) const;
};

void SceneRenderer::Impl::setView(World& world) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // Textures for about four screens' worth of pixels: a scene shows less, and what its hidden
    // panels and other states need beyond that is made again when they show.
    std::size_t screen = std::size_t(std::max(outW, 1)) * std::size_t(std::max(outH, 1)) * 4;
    images.setBudget(std::clamp(4 * screen, std::size_t{24} << 20, std::size_t{96} << 20));
    Viewport vp = world.viewport();
    // The world's viewport is for the window; another target (a screenshot) gets its own fit.
    if (std::lround(vp.screenWidth) != outW || std::lround(vp.screenHeight) != outH)
        vp = Viewport::fit(static_cast<float>(outW), static_cast<float>(outH));
    Vec3 center;
    if (Object* cam = world.mainCamera()) center = cam->position();
    view.centerX = center.x;
    view.centerY = center.y;
    view.pxPerUnit = vp.safeHeight / (2 * world.viewHalfHeight());
    view.originX = vp.safeX + vp.safeWidth / 2;
    view.originY = vp.safeY + vp.safeHeight / 2;
    int x0 = static_cast<int>(std::lround(vp.x)), y0 = static_cast<int>(std::lround(vp.y));
    viewRect = {x0, y0, static_cast<int>(std::lround(vp.x + vp.width)) - x0,
                static_cast<int>(std::lround(vp.y + vp.height)) - y0};
    safeRect = {vp.safeX, vp.safeY, vp.safeWidth, vp.safeHeight};
}

std::vector<Item> SceneRenderer::Impl::drawList(World& world) const {
    std::vector<Item> items;
    for (Object* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        // A panel's dimmer comes before its own pictures of the same order.
        if (auto* m = o->get<Modal>(); m && m->shown && m->dim > 0) items.push_back({m->order, o, Item::Dimmer});
        if (auto* r = o->get<Renderer>(); r && r->enabled)
            items.push_back({r->sortingOrder, o, dynamic_cast<Text*>(r) ? Item::Label : Item::Image});
        if (auto* p = o->get<ParticleEffect>(); p && p->rendererEnabled && !p->particles.empty())
            items.push_back({p->params.sortingOrder, o, Item::Particles});
    }
    // Scene order is kept among equal orders.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    return items;
}

bool SceneRenderer::Impl::steady(const Object& o, int size) {
    std::uint64_t key = keyOf(o);
    sizeNow[key] = size;
    auto it = sizeBefore.find(key);
    return warming || it == sizeBefore.end() || it->second == size;
}

bool SceneRenderer::Impl::visible(const Placement& p, float x0, float x1, float y0, float y1, bool backdrop) const {
    if (warming) return true;
    Bounds b = screenBounds(p, x0, x1, y0, y1);
    if (backdrop)
        return b.overlaps(static_cast<float>(viewRect.x), static_cast<float>(viewRect.y),
                          static_cast<float>(viewRect.x + viewRect.w), static_cast<float>(viewRect.y + viewRect.h));
    // Art wholly outside the camera's view is waiting off it (a panel, a truck still to come)
    // and is not drawn, even where the window shows the scene beyond the view; art that
    // reaches into the view is drawn whole.
    return b.overlaps(safeRect.x, safeRect.y, safeRect.x + safeRect.w, safeRect.y + safeRect.h);
}

void SceneRenderer::Impl::drawItem(const Item& item) {
    Object& o = *item.object;
    if (item.kind == Item::Dimmer) drawDimmer(*o.get<Modal>());
    else if (item.kind == Item::Particles) drawParticles(*o.get<ParticleEffect>());
    else if (item.kind == Item::Label) drawText(o, *o.get<Text>());
    else drawSprite(o, *o.get<Sprite>());
}

void SceneRenderer::Impl::drawDimmer(const Modal& m) {
    if (warming) return;
    painter.setClip(nullptr);
    painter.fill(nullptr, Color{kBars.r, kBars.g, kBars.b, std::clamp(m.dim, 0.0f, 1.0f)});
    painter.setClip(&viewRect);
}

std::optional<SceneRenderer::Impl::Aim> SceneRenderer::Impl::aimSprite(Object& o, Sprite& s) {
    if (s.color.a <= 0 && !warming) return std::nullopt;  // what fades in later is warmed all the same
    const std::string& file = s.file();
    const SvgCache::Art* art = file.empty() ? nullptr : images.art(file);
    if (!art) return std::nullopt;
    float aspect = art->width / art->height;
    Vec2 size = s.size;
    if (size.x <= 0 && size.y <= 0) size = {art->width / kArtPixelsPerUnit, art->height / kArtPixelsPerUnit};
    else if (size.x <= 0) size.x = size.y * aspect;
    else if (size.y <= 0) size.y = size.x / aspect;

    Aim aim;
    aim.p = place(view, o.localToWorld());
    if (aim.p.flat()) return std::nullopt;
    aim.x0 = -s.pivot.x * size.x, aim.y0 = -s.pivot.y * size.y;
    aim.x1 = aim.x0 + size.x, aim.y1 = aim.y0 + size.y;
    if (!visible(aim.p, aim.x0, aim.x1, aim.y0, aim.y1, s.backdrop || s.extend)) return std::nullopt;

    // One repeat of the image covers `tile` (the whole sprite unless tiled); the raster is
    // made for the larger of its two demands, as the loader keeps the image's shape.
    auto* tiled = dynamic_cast<TiledSprite*>(&s);
    aim.tile = tiled ? tiled->tile : size;
    aim.repeats = tiled || s.textureOffset != Vec2{};
    // Art given another shape than its own is rasterised at that shape: stretching a copy
    // costs a software renderer several times a plain one, every frame.
    std::string reshaped;
    if (float shape = aim.tile.x / aim.tile.y; aim.tile.y > 0 && std::fabs(shape / aspect - 1) > 0.01f) {
        if (images.art(reshaped = SvgCache::reshaped(file, shape))) aspect = shape;
        else reshaped.clear();
    }
    const std::string& drawn = reshaped.empty() ? file : reshaped;
    float want = std::max(std::fabs(aim.tile.x * aim.p.sx), std::fabs(aim.tile.y * aim.p.sy) * aspect);
    int width = std::max(1, static_cast<int>(std::lround(want)));
    if (collecting) {
        (shownNow ? wanted : wantedLater).emplace_back(drawn, width);
        return std::nullopt;
    }
    aim.img = steady(o, width) ? images.exact(drawn, width) : images.near(drawn, width);
    if (!aim.img || warming) return std::nullopt;
    return aim;
}

// The image's outermost pixels (a few in from each side, clear of the smoothed border) are drawn
// stretched out to the edges of the window: flat scenery goes on past the view as it ends.
void SceneRenderer::Impl::drawEdges(const Aim& a, const Color& tint) {
    constexpr float kReach = 8;  // world units, more than any window shape shows beyond the view
    float w = static_cast<float>(std::max(4, a.img->width)), h = static_cast<float>(std::max(4, a.img->height));
    float u0 = 3 / w, u1 = 4 / w, v0 = 3 / h, v1 = 4 / h;
    float xl = a.x0 - kReach, xr = a.x1 + kReach, yb = a.y0 - kReach, yt = a.y1 + kReach;
    const Piece pieces[] = {
        {xl, a.x0, a.y0, a.y1, u0, u1, 0, 1},         {a.x1, xr, a.y0, a.y1, 1 - u1, 1 - u0, 0, 1},
        {a.x0, a.x1, yb, a.y0, 0, 1, v0, v1},         {a.x0, a.x1, a.y1, yt, 0, 1, 1 - v1, 1 - v0},
        {xl, a.x0, yb, a.y0, u0, u1, v0, v1},         {a.x1, xr, yb, a.y0, 1 - u1, 1 - u0, v0, v1},
        {xl, a.x0, a.y1, yt, u0, u1, 1 - v1, 1 - v0}, {a.x1, xr, a.y1, yt, 1 - u1, 1 - u0, 1 - v1, 1 - v0},
    };
    for (const Piece& q : pieces) painter.draw(a.p, *a.img, q, tint);
}

void SceneRenderer::Impl::drawSprite(Object& o, Sprite& s) {
    std::optional<Aim> aim = aimSprite(o, s);
    if (!aim) return;
    const Aim& a = *aim;
    if (auto* c = dynamic_cast<ClippedSprite*>(&s)) {
        float u0 = std::clamp(c->clipX, 0.0f, 1.0f), u1 = std::clamp(c->clipX + c->clipWidth, 0.0f, 1.0f);
        float v0 = std::clamp(c->clipY, 0.0f, 1.0f), v1 = std::clamp(c->clipY + c->clipHeight, 0.0f, 1.0f);
        if (u1 <= u0 || v1 <= v0) return;
        float w = a.x1 - a.x0, h = a.y1 - a.y0;
        painter.draw(a.p, *a.img, Piece{a.x0 + u0 * w, a.x0 + u1 * w, a.y0 + v0 * h, a.y0 + v1 * h, u0, u1, v0, v1},
                     s.color);
    } else if (!a.repeats) {
        painter.draw(a.p, *a.img, Piece{a.x0, a.x1, a.y0, a.y1, 0, 1, 0, 1}, s.color);
        if (s.extend) drawEdges(a, s.color);
    } else {
        // Neighbouring pieces overlap by half a pixel: edge to edge, the filtered borders of
        // both would let the background show through as a thin seam.
        float ex = 0.5f / std::max(1e-6f, std::fabs(a.p.sx)), ey = 0.5f / std::max(1e-6f, std::fabs(a.p.sy));
        for (const Span& sx : tileSpans(a.x0, a.x1, a.tile.x, s.textureOffset.x))
            for (const Span& sy : tileSpans(a.y0, a.y1, a.tile.y, s.textureOffset.y))
                painter.draw(a.p, *a.img,
                             Piece{sx.x0 - ex, sx.x1 + ex, sy.x0 - ey, sy.x1 + ey, sx.u0, sx.u1, sy.u0, sy.u1},
                             s.color);
    }
}

bool SceneRenderer::Impl::coversView(const Item& item) {
    auto* s = item.kind == Item::Image ? item.object->get<Sprite>() : nullptr;
    if (!s || s->color.a < 1 || dynamic_cast<ClippedSprite*>(s)) return false;
    std::optional<Aim> a = aimSprite(*item.object, *s);
    // Tiles meet with an overlap, so opaque tiles cover their whole sprite as one image does.
    if (!a || !a->img->opaque || a->p.angle != 0 || a->p.skewed) return false;
    Bounds b = screenBounds(a->p, a->x0, a->x1, a->y0, a->y1);
    return b.left <= static_cast<float>(viewRect.x) && b.top <= static_cast<float>(viewRect.y) &&
           b.right >= static_cast<float>(viewRect.x + viewRect.w) &&
           b.bottom >= static_cast<float>(viewRect.y + viewRect.h);
}

void SceneRenderer::Impl::drawText(Object& o, Text& t) {
    if ((t.color.a <= 0 && !warming) || t.text.empty() || t.size <= 0) return;
    Placement p = place(view, o.localToWorld());
    if (p.flat()) return;
    int px = std::max(1, static_cast<int>(std::lround(t.size * std::fabs(p.sy))));
    TextCache::Layout layout{t.text, t.align, t.bold, t.wrap > 0 ? t.wrap / t.size : 0, t.color};
    const TextCache::Image* img = steady(o, px) ? texts.exact(layout, px) : texts.near(layout, px);
    if (!img || warming) return;
    float unitsPerPx = t.size / static_cast<float>(img->pixelSize);
    float w = static_cast<float>(img->width) * unitsPerPx, h = static_cast<float>(img->height) * unitsPerPx;
    // The block sits on the object: centred, or starting (left) or ending (right) at it; with
    // wrapping, aligned inside a box `wrap` wide centred on the object.
    float half = t.wrap > 0 ? t.wrap / 2 : 0;
    float x0 = t.align == "left" ? -half : t.align == "right" ? half - w : -w / 2;
    if (!visible(p, x0, x0 + w, -h / 2, h / 2, t.backdrop)) return;
    painter.draw(p, *img, Piece{x0, x0 + w, -h / 2, h / 2, 0, 1, 0, 1}, Color{1, 1, 1, t.color.a});
}

void SceneRenderer::Impl::drawParticles(const ParticleEffect& effect) {
    const std::string& file = effect.params.image;
    const SvgCache::Art* art = images.art(file);
    if (!art) return;
    float aspect = art->width / art->height;
    const float k = view.pxPerUnit;
    painter.setTurnsVary(true);
    for (const auto& speck : effect.particles) {
        float life = std::clamp(speck.age / speck.lifetime, 0.0f, 1.0f);
        Color c = particleColor(effect, speck.tint, life);
        float size = particleSize(effect, life);
        if (c.a <= 0 || size <= 0) continue;
        // The image fits a square `size` across.
        float w = aspect >= 1 ? size : size * aspect, h = aspect >= 1 ? size / aspect : size;
        Vec2 at = view.toScreen(speck.position);
        SDL_FRect dst{at.x - w * k / 2, at.y - h * k / 2, w * k, h * k};
        if (dst.x > static_cast<float>(viewRect.x + viewRect.w) ||
            dst.y > static_cast<float>(viewRect.y + viewRect.h) || dst.x + dst.w < static_cast<float>(viewRect.x) ||
            dst.y + dst.h < static_cast<float>(viewRect.y))
            continue;
        int width = std::max(1, static_cast<int>(std::ceil(dst.w)));
        if (painter.software()) {
            // Tinting, stretching and turning each copy is what costs the software renderer
            // most: the tint goes into the texture, and the particle is shown upright at the
            // texture's own size (sizes snap to steps of a twelfth or so, which nobody sees on
            // a flying speck; a turned copy costs it a new surface and a rotation each time).
            if (const SvgCache::Image* img = images.tinted(file, width, c)) {
                float snap = static_cast<float>(img->width) / (w * k);
                Placement flat{at, -speck.rotation, k * snap, k * snap};
                painter.draw(flat, *img, Piece{-w / 2, w / 2, -h / 2, h / 2, 0, 1, 0, 1}, Color{});
            }
            continue;
        }
        const SvgCache::Image* img = images.near(file, width);
        if (!img) break;
        Placement flat;
        flat.origin = at;
        flat.sx = flat.sy = k;
        flat.angle = -speck.rotation;
        painter.draw(flat, *img, Piece{-w / 2, w / 2, -h / 2, h / 2, 0, 1, 0, 1}, c);
    }
    painter.setTurnsVary(false);
}

void SceneRenderer::Impl::warmSprite(Object& o, Sprite& s) {
    // Every sprite the object may switch to (button states, flip-book frames) is made now too.
    std::string shown = s.image;
    std::vector<std::string> names{shown};
    for (const auto& [name, file] : s.collection) names.push_back(name);
    if (auto* a = o.get<Animator>())
        for (const auto& clip : a->clips)
            for (const auto& track : clip.tracks)
                if (track.property == "sprite" && track.path.empty())
                    for (const auto& key : track.keys) names.push_back(key.sprite);
    const bool showing = o.activeInHierarchy() && s.enabled && s.color.a > 0;
    for (const std::string& n : names) {
        shownNow = showing && n == shown;
        s.image = n;
        drawSprite(o, s);
    }
    shownNow = false;
    s.image = shown;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDir, std::filesystem::path fontFile,
                             const Trace* trace) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    m_impl = std::make_unique<Impl>(renderer, std::move(artDir), std::move(fontFile), trace);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(World& world) {
    Impl& m = *m_impl;
    m.setView(world);
    m.painter.beginFrame();
    m.painter.setClip(nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m.renderer, &outW, &outH);
    auto opaque = [](Color c) { return Color{c.r, c.g, c.b, 1}; };
    if (m.viewRect.x > 0 || m.viewRect.y > 0 || m.viewRect.w < outW || m.viewRect.h < outH)
        m.painter.fill(nullptr, kBars);
    std::vector<Item> items = m.drawList(world);
    // What lies under an opaque picture over the whole view is not drawn at all.
    auto hidden = items.begin();
    bool covered = false;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->kind == Item::Image && m.coversView(*it)) hidden = it, covered = true;
    if (!covered) {
        Color background = Camera{}.background;
        if (Object* cam = world.mainCamera())
            if (auto* c = cam->get<Camera>()) background = c->background;
        m.painter.fill(&m.viewRect, opaque(background));
    }
    m.painter.setClip(&m.viewRect);
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it >= hidden || it->kind == Item::Dimmer) m.drawItem(*it);  // a dimmer darkens the bars too
    m.painter.setClip(nullptr);
    m.painter.endFrame();
    if (!m.warmWorld) m.makeTextsAhead();
    std::swap(m.sizeBefore, m.sizeNow);
    m.sizeNow.clear();
    m.images.endFrame();
}

void SceneRenderer::drawCard() {
    Impl& m = *m_impl;
    m.painter.beginFrame();
    m.painter.setClip(nullptr);
    m.painter.fill(nullptr, kBars);
    m.painter.endFrame();
}

void SceneRenderer::warm(World& world, bool hold) {
    Impl& m = *m_impl;
    m.setView(world);
    m.warming = true;
    std::uint64_t mark = m.images.beginScene(), textMark = m.texts.beginScene();
    // First the images the next frame shows, all at once over the cores; the others are made
    // on another core meanwhile (hidden panels, button states, other frames). Then the text
    // shown and the particles.
    m.collecting = true;
    for (Object* o : world.objects())
        if (auto* s = o->get<Sprite>()) m.warmSprite(*o, *s);
    m.collecting = false;
    // The last scene's art that this one does not show goes first: the two scenes' pictures are
    // never held at once.
    m.images.keep(m.wanted);
    m.images.keep(m.wantedLater);
    m.images.keepForScene(m.wanted);
    m.images.keepForScene(m.wantedLater);
    m.images.endScene(mark);
    // So do the layer and the turned copies: the last scene's calls are never drawn again.
    m.painter.dropLayer();
    m.laterPending.clear();
    if (hold) m.images.prepareInBackground(m.wanted), m.laterPending = std::move(m.wantedLater);
    else m.images.prepare(m.wanted), m.images.prepareLater(m.wantedLater);
    m.wanted.clear();
    m.wantedLater.clear();
    m.warmMark = mark, m.warmTextMark = textMark;
    m.textsAhead.clear();
    m.textsAheadNext = 0;
    m.aheadWorld = &world;
    for (Object* o : world.objects())
        if (o->get<Text>() && !o->activeInHierarchy()) m.textsAhead.push_back(o->id());
    // While the start is held the texts and particles are made a few a frame, as the images
    // are: all at once they would hold one frame for a tenth of a second on a slow phone, and
    // for 10-15 ms at 1920x1080 here.
    if (hold) {
        m.warmWorld = &world;
        for (Object* o : world.objects()) m.warmRest.push_back(o->id());
        m.warming = false;
        return;
    }
    for (Object* o : world.objects()) m.warmObject(*o);
    m.endWarming();
}

void SceneRenderer::Impl::warmObject(Object& o) {
    if (auto* t = o.get<Text>(); t && o.activeInHierarchy()) drawText(o, *t);
    if (auto* p = o.get<ParticleEffect>()) {
        // A few of the sizes its particles pass through, at the widths they snap to.
        float k = view.pxPerUnit;
        for (float f : {0.0f, 0.5f, 1.0f})
            if (int w = static_cast<int>(std::ceil(particleSize(*p, f) * k)); w > 0) {
                if (painter.software()) images.tinted(p->params.image, w, particleColor(*p, Color{}, f));
                else images.near(p->params.image, w);
            }
    }
}

void SceneRenderer::Impl::makeTextsAhead() {
    constexpr double kAheadMs = 1.5;  // spent on them a frame, about
    if (textsAheadNext >= textsAhead.size()) return;
    World& world = *aheadWorld;
    setView(world);
    const auto start = std::chrono::steady_clock::now();
    warming = true;
    do {
        // One that has come into play since is made when it is drawn.
        Object* o = world.get(textsAhead[textsAheadNext++]);
        if (Text* t = o ? o->get<Text>() : nullptr; t && !o->activeInHierarchy()) drawText(*o, *t);
    } while (textsAheadNext < textsAhead.size() &&
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < kAheadMs);
    warming = false;
}

void SceneRenderer::finishWarming() {
    Impl& m = *m_impl;
    if (!m.laterPending.empty()) {
        m.images.backgroundReady(0);
        m.images.prepareLater(std::exchange(m.laterPending, {}));
    }
    m.images.finishLater();
}

bool SceneRenderer::ready(bool everything) {
    constexpr double kUploadMs = 4;  // textures made a frame, about
    Impl& m = *m_impl;
    if (m.warmWorld) {
        const auto start = std::chrono::steady_clock::now();
        m.setView(*m.warmWorld);
        m.warming = true;
        while (m.warmNext < m.warmRest.size()) {
            if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >
                kUploadMs) {
                m.warming = false;
                return false;
            }
            if (Object* o = m.warmWorld->get(m.warmRest[m.warmNext++])) m.warmObject(*o);
        }
        m.endWarming();
        return false;
    }
    m.makeTextsAhead();
    if (!m.images.backgroundReady(kUploadMs)) return false;
    if (!m.laterPending.empty()) m.images.prepareLater(std::exchange(m.laterPending, {}));
    return !everything || m.images.laterDone();
}

void SceneRenderer::invalidate() {
    m_impl->painter.dropLayer();
    m_impl->images.dropTextures();
    m_impl->texts.dropTextures();
}

void SceneRenderer::setLayer(bool on) { m_impl->painter.setLayered(on); }

void SceneRenderer::setDiskCache(ArtDiskCache* disk) { m_impl->images.setDiskCache(disk); }

SceneRenderer::Stats SceneRenderer::stats() const {
    const Impl& i = *m_impl;
    return {i.images.rasterised(),
            i.texts.rendered(),
            i.images.textureCount() + i.texts.textureCount(),
            i.images.textureBytes() + i.texts.textureBytes(),
            i.images.loadedFromDisk(),
            i.painter.lastFrame().fromLayer,
            i.painter.lastFrame().turnedBefore,
            i.painter.lastFrame().changedArea};
}

}  // namespace eng
