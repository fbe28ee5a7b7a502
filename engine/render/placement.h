#pragma once
// Where things land on the screen: the camera's view and an object's transform turned into
// what SDL's copy calls take (a rectangle, a turn about a point and mirroring).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace eng {

/// The camera's orthographic view in pixels; screen y grows downwards.
struct View {
    float centerX = 0, centerY = 0;  ///< the world point at the middle of the view
    float pxPerUnit = 112.5f;
    float originX = 640, originY = 360;  ///< the screen point of that middle

    Vec2 toScreen(const Vec3& w) const {
        return {originX + (w.x - centerX) * pxPerUnit, originY - (w.y - centerY) * pxPerUnit};
    }
};

/// An object's local x/y plane as seen on the screen.
struct Placement {
    Vec2 origin;  ///< screen pixel of the local origin
    float angle = 0;  ///< turn in SDL's sense: degrees, clockwise on the screen
    float sx = 1, sy = 1;  ///< pixels per local unit along the turned axes; negative = mirrored
    bool skewed = false;  ///< not a turn and axis scales (a turned child of a stretched parent)
    float m[4] = {1, 0, 0, 1};  ///< screen pixels per local unit: x axis (m0, m1), y axis (m2, m3)

    /// Zero scale on some axis: nothing shows.
    bool flat() const { return sx == 0 || sy == 0; }
    Vec2 apply(float x, float y) const { return {origin.x + m[0] * x + m[2] * y, origin.y + m[1] * x + m[3] * y}; }
};

Placement place(const View& view, const Affine& localToWorld);

/// A piece of an image drawn over a rectangle of local space: local units `x0..x1`, `y0..y1`
/// (y up), from the image's 0..1 space `u0..u1`, `v0..v1` (origin at the bottom left).
struct Piece {
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

/// A rectangle of a texture's pixels that is either wholly opaque or holds some visible pixel.
struct Patch {
    int x, y, w, h;
    bool opaque;
};

/// A texture as the painter needs it.
struct TextureView {
    SDL_Texture* texture = nullptr;
    /// Tells this texture from any made before it at the same address (see Painter's layer).
    std::uint64_t serial = 0;
    int width = 0, height = 0;
    bool opaque = false;  ///< no transparent pixel at all: may be copied without blending
    /// For big images with clear or solid areas: the parts worth drawing, row by row (what is
    /// left out is clear, with a pixel of clear border). Empty: draw the whole image.
    std::vector<Patch> patches;
    /// For smaller images with clear corners: a convex polygon (texture pixels, y down) around
    /// every pixel a smoothed copy takes colour from. A GPU fills only that. Empty: the whole image.
    std::vector<Vec2> outline;
};

/// A new number for TextureView::serial, never given before in this process.
std::uint64_t nextTextureSerial();

/// Cuts an ARGB image (`pitch` bytes a row) into patches of `block` pixels a side, merged
/// along rows; empty when that would save too little to be worth more copies.
std::vector<Patch> findPatches(const std::uint32_t* pixels, int width, int height, int pitch, int block = 32);

/// A convex polygon of at most ten corners around the visible pixels of an ARGB image, each
/// pixel with a pixel's border (what a smoothed copy reads), within the image; empty when it
/// would leave out too little of the image's rectangle to be worth it.
std::vector<Vec2> findOutline(const std::uint32_t* pixels, int width, int height, int pitch);

/// Puts pieces of textures on the screen, choosing for each the copy its renderer does fastest.
///
/// Between `beginFrame` and `endFrame` the calls are kept rather than made. Most of a frame is
/// what the frame before drew: a backdrop, scenery, a panel's dimmer. The longest run of calls
/// from the bottom that two frames in a row share is drawn once into a layer the size of the
/// screen, and later frames start with one plain copy of it and draw only what lies above.
/// With SDL's software renderer the target keeps the last frame, and a frame in which only a
/// few calls changed draws only the part of the screen they touch: whatever else draws into
/// the target between frames must call `dropLayer` after.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(Painter&&) noexcept;
    Painter& operator=(Painter&&) noexcept;
    SDL_Renderer* renderer() const { return m_renderer; }
    /// SDL's software renderer: tinting and smooth turns cost it dearly.
    bool software() const { return m_software; }
    /// Draws one piece with a tint (alpha included).
    void draw(const Placement& p, const TextureView& t, const Piece& piece, const Color& tint);
    /// Fills `rect` (nullptr: the whole target, clipping aside) with a colour, blended by its alpha.
    void fill(const SDL_Rect* rect, const Color& c);
    /// Limits later drawing to `rect` (nullptr: no limit).
    void setClip(const SDL_Rect* rect);

    void beginFrame();
    /// Draws what was kept since `beginFrame`, over the layer where it still holds.
    void endFrame();
    /// Forgets the layer (the renderer lost its textures, or they are about to go).
    void dropLayer();
    /// Off: `endFrame` draws every kept call (and holds no layer).
    void setLayered(bool on);
    /// What the last `endFrame` drew: calls kept, calls drawn from the layer, layer rebuilt,
    /// and copies turned or mirrored once before and drawn from that.
    struct FrameStats {
        std::size_t calls = 0, fromLayer = 0;
        bool rebuilt = false;
        std::size_t turnedBefore = 0;
        long changedArea = -1;  ///< pixels drawn again around the changed calls; -1: the whole frame drawn
    };
    FrameStats lastFrame() const;
    /// Off: turned and mirrored copies go through SDL's own turning every time (see `turned`).
    void setTurnCache(bool on);
    /// While on, the copies drawn turn differently on every frame (spinning particles, each at
    /// a size and tint of its own): they go through SDL's turning, since a turning made once
    /// would seldom be asked for again and making it costs more than the copy.
    void setTurnsVary(bool on) { m_turnsVary = on; }
    /// Off: a GPU's copies go to SDL one call each, as whole rectangles (see `runCopies`).
    void setGeometry(bool on);

private:
    struct Command;
    struct Frame;
    void emit(const Command& c);
    void run(const Command& c);
    /// Runs `calls[i]`. With a GPU, the copies of one texture in a row from there (up to `end`)
    /// go to SDL as one call of triangles, each copy only its image's outline; returns the index
    /// after what it ran.
    std::size_t runCopies(const std::vector<Command>& calls, std::size_t i, std::size_t end);
    void copy(const TextureView& t, const SDL_Rect& src, SDL_FRect dst, float angle, float pivotX, float pivotY,
              int flip, const Color& tint, int blend, bool nearest);
    void drawTriangles(const Placement& p, const TextureView& t, const Piece& q, const Color& tint);
    /// An upright copy of `src` to `dst`, patch by patch: clear parts skipped, solid ones copied unblended.
    void drawPatches(const TextureView& t, const SDL_Rect& src, const SDL_FRect& dst, int flip, const Color& tint);
    /// SDL's software renderer turns or mirrors a copy into a new surface every time it is
    /// drawn. A copy drawn alike on two frames is turned once into a texture of its own, and
    /// from then on is a plain blended copy of it, pixel for pixel what SDL's turning gives.
    bool turned(const TextureView& t, const SDL_Rect& src, const SDL_FRect& dst, float angle, float pivotX,
                float pivotY, int flip, const Color& tint, bool nearest);
    struct TurnCache;
    /// SDL's software renderer keeps the last frame in the window: when only a few calls
    /// changed, only the screen around them is drawn again, every call clipped to it.
    /// False (nothing drawn) when that would not do.
    bool redrawChanged(int width, int height);
    SDL_Renderer* m_renderer;
    bool m_software;
    bool m_turnsVary = false;
    bool m_geometry = true;
    std::unique_ptr<Frame> m_frame;
    std::unique_ptr<TurnCache> m_turns;
};

/// The screen bounds of a local rectangle, for skipping what lies outside the view.
struct Bounds {
    float left, top, right, bottom;
    bool overlaps(float l, float t, float r, float b) const { return left < r && right > l && top < b && bottom > t; }
};
Bounds screenBounds(const Placement& p, float x0, float x1, float y0, float y1);

}  // namespace eng
