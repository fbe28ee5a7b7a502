/*
 * Hands over the queued pointer events and keeps the pointer's latest position and finger.
 */
#include "engine/core/input.h"

namespace eng {

std::vector<PointerEvent> Input::take() {
    std::vector<PointerEvent> out;
    // The swap leaves the queue empty, so no event is handed out twice.
    out.swap(m_queue);
    return out;
}

void Input::track(const PointerEvent& e) {
    m_pointer = e.screen;
    if (e.type == PointerEvent::Type::Down) {
        m_down = true;
        m_finger = e.finger;
    } else if (e.type == PointerEvent::Type::Up || e.type == PointerEvent::Type::Cancel) {
        m_down = false;
        m_finger = -1;
    }
}

}  // namespace eng
