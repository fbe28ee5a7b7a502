#pragma once
// The game's window on the desktop: resizable, sharp on high-density screens (the game draws
// in drawing pixels, not window coordinates), F11 for fullscreen, Escape as the back key.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/platform/frame_clock.h"
#include "engine/platform/sdl_input.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class World;

/// True where GL could only draw with a software rasteriser: a Linux desktop with no GPU device
/// for it to open (a virtual X server, a container, a machine without a graphics driver).
bool gpuMissing();

/// The renderer the game draws a window with: SDL's accelerated one, synced to the display when
/// `vsync`; SDL's own software renderer where the GPU is missing or no accelerated one opens.
/// Where GL would be software, SDL's 2D renderer draws the same frames straight into the window
/// with a fraction of the memory (no GL library and its code generator, no driver-side copy of
/// every texture), starts sooner and keeps to one core. SDL_RENDER_DRIVER, when set, decides.
/// nullptr when none opens.
SDL_Renderer* createWindowRenderer(SDL_Window* window, bool vsync);

/// The window or its renderer cannot be had (no display, no video driver).
struct PlatformError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window {
public:
    /// What the events of one frame asked for besides input.
    struct Events {
        bool quit = false;  ///< the window was closed or the app is terminating
        bool texturesLost = false;  ///< the render device or its targets were reset
        bool resized = false;  ///< the drawing surface changed size
        bool backHeld = false;  ///< the back key counts as held this frame
    };

    /// Opens a window of `width` x `height` window coordinates with an accelerated renderer
    /// synced to the display, or a software renderer where there is none. Throws PlatformError.
    Window(int width, int height, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return m_renderer; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }

    /// Drains SDL's event queue: pointer events go to the world's input (in drawing pixels),
    /// the world's viewport is fitted to the drawing surface, F11 toggles fullscreen.
    Events pollEvents(World& world);
    /// Shows the drawn frame, then waits for the next one's turn.
    void present() {
        show();
        pace();
    }
    void show();
    /// Runs the drawing the renderer still holds back (SDL batches its calls until the picture
    /// is shown), so that showing the picture at its time is only handing it over.
    void finishDrawing();
    /// Without vsync, waits until the next frame is due on a 60 Hz schedule; with it, nothing.
    void pace();
    /// The next frame starts a new schedule (the app was away).
    void restartPacing();
    /// Sleeps until an event arrives or `milliseconds` pass (used while in the background).
    void waitForEvents(int milliseconds);
    void toggleFullscreen();
    /// Ends every press without a click and lets go of the back key: what is held gets no
    /// release (the window lost focus, the app went to the background).
    void endEveryPress(World& world);

private:
    PixelMapping mapping();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_vsync = false;  // present waits for the display by itself (or there is none)
    int m_pixelWidth = 0, m_pixelHeight = 0;
    FramePacer m_pacer;  // where present paces the frames itself
    BackKey m_back;
};

}  // namespace eng
