#include "engine/platform/window.h"

#include <SDL.h>

#include "engine/core/world.h"

namespace eng {

Window::Window(int width, int height, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw PlatformError(std::string("cannot start SDL video: ") + SDL_GetError());
    // The back key of phones arrives as SDLK_AC_BACK only when SDL does not handle it itself.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("cannot open a window: " + why);
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("cannot draw into the window: " + why);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0) m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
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
        if (endsEveryPress(e)) {
            world.input().push({PointerEvent::Type::Cancel, {}, 0});
            m_back.release();
        }
        if (isBackKeyEvent(e)) {
            if (e.type == SDL_KEYDOWN) m_back.press();
            else m_back.release();
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: out.quit = true; break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
                break;
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET: out.texturesLost = true; break;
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

void Window::present() {
    SDL_RenderPresent(m_renderer);
    if (m_vsync) return;
    constexpr Uint64 kFrameMs = 16;
    Uint64 spent = SDL_GetTicks64() - m_lastPresent;
    if (m_lastPresent != 0 && spent < kFrameMs) SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
    m_lastPresent = SDL_GetTicks64();
}

void Window::waitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace eng
