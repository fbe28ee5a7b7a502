#pragma once
// Pointer and key input as the game sees it. The platform layer (or a walkthrough) feeds
// events in screen pixels; the World turns them into press, drag and release hooks once per
// frame.

#include <vector>

#include "engine/core/math.h"

namespace eng {

struct PointerEvent {
    /// Cancel ends whatever press is held, of any finger, without a click: the window lost
    /// focus or the page was hidden, so the real release will never come.
    enum class Type { Down, Move, Up, Cancel } type;
    Vec2 screen;  ///< pixels, origin top left
    long finger = 0;  ///< 0 for the mouse; touch fingers have their own ids
};

class Input {
public:
    void push(const PointerEvent& e) { m_queue.push_back(e); }
    /// The back key (Escape, or the device's back key) is held during this frame.
    void setBackHeld(bool held) { m_back = held; }
    bool backHeld() const { return m_back; }
    Vec2 pointer() const { return m_pointer; }
    bool pointerDown() const { return m_down; }
    void setMultiTouch(bool on) { m_multiTouch = on; }
    bool multiTouch() const { return m_multiTouch; }

    /// Events of this frame, in order; the World drains them.
    std::vector<PointerEvent> take();
    /// Marks the pointer as down or up and where it is, from an accepted event.
    void track(const PointerEvent& e);
    /// The finger that the pointer follows; -1 while nothing is down.
    long activeFinger() const { return m_finger; }

private:
    std::vector<PointerEvent> m_queue;
    Vec2 m_pointer;
    bool m_down = false, m_back = false, m_multiTouch = true;
    long m_finger = -1;
};

}  // namespace eng
