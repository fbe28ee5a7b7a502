#pragma once
// Draws a World's current frame with an SDL renderer: the camera's 16:9 view with bars on
// other window shapes, sprites (plain, clipped, tiled) sorted by order, particles and text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;

namespace eng {

class Trace;
class World;

class SceneRenderer {
public:
    /// `artDir` holds the SVG files named by sprites; `fontFile` is the game's TTF font.
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDir, std::filesystem::path fontFile, const Trace* trace);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears and draws the whole frame (does not present).
    void draw(World& world);
    /// Drops every texture, e.g. after the render device was reset; they are rebuilt on demand.
    void invalidate();
    /// Rasterises every image the current scene shows now, so the first frame does not stall.
    void warm(World& world);

    struct Stats {
        int rasterised = 0;    ///< SVG rasterisations since the renderer was made
        int textsRendered = 0; ///< text renderings since the renderer was made
    };
    Stats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// A software render target for headless frames and screenshots.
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
    /// Writes what was drawn as PNG; false (with the reason in `error`) when it cannot.
    bool savePng(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Reads back the pixels of any renderer's current target and writes them as PNG.
bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file, std::string* error);

}  // namespace eng
