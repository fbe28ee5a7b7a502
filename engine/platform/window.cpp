#include "engine/platform/window.h"

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/frame_clock.h"

namespace eng {

bool gpuMissing() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code overload turns a missing /dev/dri into an empty loop instead of an exception.
    // Names such as renderD128 or card0 count as a GPU.
    for (const auto& e : fs::directory_iterator("/dev/dri", ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return !fs::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

namespace {

bool softwareChosen() {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return (chosen && *chosen) ? SDL_strcasecmp(chosen, "software") == 0 : gpuMissing();
}

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window, bool vsync) {
    const bool software = softwareChosen();
    SDL_Renderer* r = nullptr;
    if (!software)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) {
        // Straight into the window's own pixels, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return r;
}

Window::Window(int width, int height, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw PlatformError(std::string("cannot start SDL video: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that draws nowhere: a window nobody could
    // see would play on for ever. Tests ask for such a driver by name; only then is it wanted.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((!asked || !*asked) && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError(std::string("there is no display to show the window on (SDL found only its ") + driver +
                            " driver; DISPLAY and WAYLAND_DISPLAY say where a display is)");
    }
    // The back key of phones arrives as SDLK_AC_BACK only when SDL does not handle it itself.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A click that brings the window back (from a minimise, from another window) is the child's
    // tap; SDL's X11 and Cocoa backends would drop a click that arrives just as focus returns.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page's software drawing (no WebGL) copies the window's pixels to its canvas one for
    // one, so it draws at the page's own size, a quarter of a phone's pixels or less.
    if (softwareChosen()) flags &= ~static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI);
#endif
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("cannot open a window: " + why);
    }
    m_renderer = createWindowRenderer(m_window, true);
    if (!m_renderer) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("cannot draw into the window: " + why);
    }
    SDL_RendererInfo info{};
    // SDL's software renderer reports vsync it cannot do: its frames are paced here instead,
    // unless there is no display to pace them to (SDL's dummy video driver, for tests).
    const char* video = SDL_GetCurrentVideoDriver();
    bool displayless = video && (SDL_strcmp(video, "dummy") == 0 || SDL_strcmp(video, "offscreen") == 0);
    if (SDL_GetRendererInfo(m_renderer, &info) == 0)
        m_vsync =
            displayless || ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0);
#ifdef __EMSCRIPTEN__
    m_vsync = true;  // the browser's animation frames pace every renderer, its 2D canvas too
#endif
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    SDL_GetRendererOutputSize(m_renderer, &m_pixelWidth, &m_pixelHeight);
}

Window::~Window() {
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PixelMapping Window::mapping() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &m_pixelWidth, &m_pixelHeight);
    PixelMapping m;
    m.pixelWidth = static_cast<float>(m_pixelWidth);
    m.pixelHeight = static_cast<float>(m_pixelHeight);
    // A surface 2560 pixels wide in a window of 1280 coordinates gives 2; a width of zero gives 1
    // instead of a division by zero.
    m.scaleX = ww > 0 ? m.pixelWidth / static_cast<float>(ww) : 1;
    m.scaleY = wh > 0 ? m.pixelHeight / static_cast<float>(wh) : 1;
    return m;
}

Window::Events Window::pollEvents(World& world) {
    Events out;
    int oldWidth = m_pixelWidth, oldHeight = m_pixelHeight;
    PixelMapping map = mapping();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (endsEveryPress(e)) endEveryPress(world);
        if (isBackKeyEvent(e)) {
            if (e.type == SDL_KEYDOWN) m_back.press();
            else m_back.release();
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            out.texturesLost = true;
            break;
        case SDL_WINDOWEVENT:
            // Later pointer events of this frame already use the new size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) map = mapping();
            break;
        default:
            if (auto p = pointerEventFrom(e, map)) world.input().push(*p);
        }
    }
    out.resized = m_pixelWidth != oldWidth || m_pixelHeight != oldHeight;
    out.backHeld = m_back.takeFrameState();
    world.setViewport(Viewport::fit(map.pixelWidth, map.pixelHeight));
    return out;
}

void Window::endEveryPress(World& world) {
    world.input().push({PointerEvent::Type::Cancel, {}, 0});
    m_back.release();
}

void Window::show() { SDL_RenderPresent(m_renderer); }

void Window::finishDrawing() { SDL_RenderFlush(m_renderer); }

void Window::pace() {
#ifndef __EMSCRIPTEN__  // the browser calls each frame from its own animation frames
    if (!m_vsync) sleepUntil(m_pacer.nextDue(monotonicSeconds()));
#endif
}

void Window::restartPacing() { m_pacer.restart(); }

// With nullptr the event stays queued, so the next pollEvents() still receives it.
void Window::waitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace eng
