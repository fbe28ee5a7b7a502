#pragma once
// SDL events as the game's input sees them. Pure functions and a small latch, so the rules
// (which events count, how coordinates become pixels) can be checked with hand-made events.

#include <optional>

#include "engine/core/input.h"

union SDL_Event;

namespace eng {

/// How window coordinates map to drawing pixels. On high-density screens the drawing surface
/// has more pixels than the window has coordinates (often twice as many).
struct PixelMapping {
    float scaleX = 1, scaleY = 1;  ///< pixels per window coordinate
    float pixelWidth = 1280, pixelHeight = 720;  ///< size of the drawing surface
};

/// The pointer event an SDL event means, in drawing pixels, or nothing. The left mouse button
/// is finger 0; touch fingers are numbered from 1 so they never meet the mouse. Mouse events
/// that SDL made up from touches (and touches made up from the mouse) give nothing, so one tap
/// is handled once.
std::optional<PointerEvent> pointerEventFrom(const SDL_Event& e, const PixelMapping& mapping);

/// Whether a window event means that no release will come for what is held: the window lost
/// the keyboard focus or was hidden or minimised. Every press then ends without a click
/// (PointerEvent::Type::Cancel), and so does the back key. The app's trips to the background
/// end them too, through AppLifecycle::takeLeaving.
bool endsEveryPress(const SDL_Event& e);

/// Escape on a keyboard, the back key on phones (SDLK_AC_BACK), pressed or released.
bool isBackKeyEvent(const SDL_Event& e);

/// Whether the back key counts as held in a frame: on every frame while it is down, and on
/// one frame for a press and release that both fell between two frames.
class BackKey {
public:
    void press() { m_down = m_pressedSinceFrame = true; }
    void release() { m_down = false; }
    /// The state for the frame about to run; call once per frame.
    bool takeFrameState() {
        bool held = m_down || m_pressedSinceFrame;
        m_pressedSinceFrame = false;
        return held;
    }

private:
    bool m_down = false, m_pressedSinceFrame = false;
};

}  // namespace eng
