#pragma once
// Draws a World's current frame with an SDL renderer: the camera's 16:9 view and the scene
// around it up to 21:9 wide and 4:3 tall (bars only beyond those shapes; see Viewport),
// sprites (plain, clipped, tiled) sorted by order, particles and text.
//
// What is drawn: every object active in the hierarchy whose renderer is enabled and not fully
// transparent, and the live particles of every effect, by sorting order (particles at their
// effect's order), equal orders in scene order. One world unit is the safe area's height / (2 x
// the camera's half-height) pixels.
//
// Sprites: `size` in world units at scale 1; a size of 0 takes the file's own size at 112.5 px
// per unit (its pixels at 1280x720), and one side of 0 follows the file's shape. Turns, scales
// and mirroring come from the object's world transform. Text: `size` is the font size in world
// units; the block is centred on the object, or starts (left) or ends (right) at it; with
// `wrap` it sits in a box that wide centred on the object, its lines aligned inside.
//
// Art is rasterised at the size it is shown: once per (file, pixel width), the same size
// again from the cache. A sprite whose size keeps changing (a tween, a pulse) is drawn from a
// nearby size instead of being rasterised every frame. Art that is missing or cannot be read
// gives one error line naming the file and draws nothing.
//
// On SDL's software renderer (the offscreen canvas) turned copies are not smoothed and
// particles snap to a few sizes and tints: it would otherwise tint and smooth pixel by pixel.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;

namespace eng {

class ArtDiskCache;
class Trace;
class World;

class SceneRenderer {
public:
    /// `artDir` holds the SVG files named by sprites; `fontFile` is the game's TTF font.
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDir, std::filesystem::path fontFile,
                  const Trace* trace);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears and draws the whole frame (does not present).
    void draw(World& world);
    /// Draws a plain card in the colour of the bars beside the view (does not present): the
    /// picture shown while the first scene's art is made, when there is none before it.
    void drawCard();
    /// Drops every texture, e.g. after the render device was reset; they are rebuilt on demand.
    void invalidate();
    /// Rasterises every image the current scene may show at the sizes it has now (inactive,
    /// hidden and transparent objects too, and every sprite of a sprite's collection), so the
    /// first frames do not stall: what the next frame shows now, over several cores; the rest on
    /// another core while the first frames are drawn, ready a frame or so later.
    /// With `hold`, nothing waits: the images the next frame shows are made on other cores too,
    /// its texts and particles by `ready`, and the game holds its frames until they are there.
    /// Texts of hidden objects (panels) are made afterwards, a few a frame, by `ready` and `draw`.
    void warm(World& world, bool hold = false);
    /// Waits until everything `warm` left for later is made.
    void finishWarming();
    /// After `warm` with `hold`: whether the scene's first frame can be drawn, its images made.
    /// Each call turns a few more of them into textures (a few milliseconds' worth), so that
    /// no frame takes long. `everything`: the images left for later too.
    bool ready(bool everything = false);

    /// Rasterised art is looked for in `disk` first and kept there (nullptr: none); the
    /// cache must outlive the renderer.
    void setDiskCache(ArtDiskCache* disk);
    /// Whether frames start from a layer holding what the frame before drew alike at the
    /// bottom, and turned copies are drawn from a turning made once (on by default; off draws
    /// every call every frame, through SDL's own turning, for comparing the two).
    void setLayer(bool on);

    struct Stats {
        int rasterised = 0;  ///< SVG rasterisations since the renderer was made
        int textsRendered = 0;  ///< text renderings since the renderer was made
        int textures = 0;  ///< art and text textures held now
        std::size_t textureBytes = 0;  ///< their pixel memory
        int fromDisk = 0;  ///< images read from the disk cache instead of rasterised
        std::size_t layerCalls = 0;  ///< calls of the last frame drawn from the layer, not again
        std::size_t turnedCalls = 0;  ///< turned or mirrored copies of the last frame drawn from a turning made before
        long changedArea = -1;  ///< pixels of the last frame drawn again around what changed; -1: drawn whole
    };
    Stats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// A software render target for headless frames and screenshots (ARGB pixels).
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    SDL_Renderer* renderer() const;
    int width() const;
    int height() const;
    /// The pixel at (x, y) of what was drawn so far, as 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y) const;
    /// True when what was drawn here is, pixel for pixel, what was drawn on `other`.
    bool samePixels(const OffscreenCanvas& other) const;
    /// Writes what was drawn as PNG; false (with the reason in `error`) when it cannot.
    bool savePng(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Reads back the pixels of any renderer's current target and writes them as PNG.
bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file,
                     std::string* error);

}  // namespace eng
