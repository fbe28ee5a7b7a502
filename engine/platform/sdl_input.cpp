/*
 * Turns SDL mouse and finger events into pointer events in pixels, and recognises the window
 * events that end presses and the back key. Copies SDL makes of one device's input for the other
 * are dropped, so a touch counts once.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

namespace eng {

std::optional<PointerEvent> pointerEventFrom(const SDL_Event& e, const PixelMapping& m) {
    using Type = PointerEvent::Type;
    auto mouse = [&](Type t, Sint32 x, Sint32 y) {
        return PointerEvent{t, {static_cast<float>(x) * m.scaleX, static_cast<float>(y) * m.scaleY}, 0};
    };
    auto touch = [&](Type t) -> std::optional<PointerEvent> {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
        // Finger positions are fractions of the window: 0.5 of 1280 pixels gives 640. The added 1
        // keeps finger 0 apart from the mouse, whose id is 0.
        return PointerEvent{
            t, {e.tfinger.x * m.pixelWidth, e.tfinger.y * m.pixelHeight}, static_cast<long>(e.tfinger.fingerId) + 1};
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        return mouse(e.type == SDL_MOUSEBUTTONDOWN ? Type::Down : Type::Up, e.button.x, e.button.y);
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return mouse(Type::Move, e.motion.x, e.motion.y);
    case SDL_FINGERDOWN:
        return touch(Type::Down);
    case SDL_FINGERUP:
        return touch(Type::Up);
    case SDL_FINGERMOTION:
        return touch(Type::Move);
    default:
        return std::nullopt;
    }
}

bool endsEveryPress(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return false;
    // Once the window loses focus or hides, the release may never be delivered here.
    return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
           e.window.event == SDL_WINDOWEVENT_MINIMIZED;
}

bool isBackKeyEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    return e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
}

}  // namespace eng
