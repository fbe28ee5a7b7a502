#pragma once
// A grown-up at the gate, through the real input path: the gate showing now, and taps of its
// digit keys.

#include <string>

#include "frontend/parental_gate.h"
#include "tests/support/test_world.h"

namespace test {

/// The gate whose question shows, or nullptr.
inline frontend::ParentalGate* openGate(TestWorld& t) {
    for (eng::Object* o : t.world.objects())
        if (auto* g = o->behaviour<frontend::ParentalGate>(); g && g->open()) return g;
    return nullptr;
}

/// Down and up over the centre of `name`, a frame each.
inline void tapObject(TestWorld& t, const std::string& name, float dt = 1.0f / 60) {
    eng::Vec3 p = t.get(name).position();
    t.pointer(eng::PointerEvent::Type::Down, p.x, p.y);
    t.frame(dt);
    t.pointer(eng::PointerEvent::Type::Up, p.x, p.y);
    t.frame(dt);
}

/// Types `digits` on the open gate's keys.
inline void typeOnGate(TestWorld& t, const std::string& digits, float dt = 1.0f / 60) {
    for (char c : digits) tapObject(t, std::string("GateKey") + c, dt);
}

/// Types the open gate's answer, as a grown-up would. False when no gate is open.
inline bool answerGate(TestWorld& t, float dt = 1.0f / 60) {
    frontend::ParentalGate* g = openGate(t);
    if (!g) return false;
    typeOnGate(t, g->question().answer, dt);
    return true;
}

}  // namespace test
