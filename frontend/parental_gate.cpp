#include "frontend/parental_gate.h"

#include <algorithm>

#include "engine/core/world.h"

namespace frontend {

void ParentalGate::operations(eng::Operations<ParentalGate>& ops) {
    ops.add("Ask", &ParentalGate::Ask).add("Cancel", &ParentalGate::Cancel);
}

void ParentalGate::fields(eng::Fields<ParentalGate>& f) {
    f.add("panel", &ParentalGate::panel)
        .add("pad", &ParentalGate::pad)
        .add("ring", &ParentalGate::ring)
        .add("targetObject", &ParentalGate::targetObject)
        .add("onPass", &ParentalGate::onPass)
        .add("holdSeconds", &ParentalGate::holdSeconds, {1, 30});  // a child's tap never lasts a second
}

void ParentalGate::Ask() {
    m_held = 0;
    panel->setActive(true);
    showRing(0);
}

void ParentalGate::Cancel() {
    m_held = 0;
    panel->setActive(false);
}

void ParentalGate::Update() {
    if (!panel->activeSelf()) return;
    bool holding = world().input().pointerDown() && world().pressed() == pad.get();
    m_held = holding ? m_held + deltaTime() : 0;
    showRing(std::min(1.0f, m_held / std::max(0.1f, holdSeconds)));
    if (m_held < holdSeconds) return;
    m_held = 0;
    panel->setActive(false);
    world().sendMessage(*targetObject, onPass);
}

void ParentalGate::showRing(float progress) {
    eng::Object& r = *ring;
    int n = r.childCount();
    int lit = static_cast<int>(progress * static_cast<float>(n) + 1e-4f);
    for (int i = 0; i < n; ++i)
        if (auto* s = r.child(i).get<eng::Sprite>()) s->color.a = i < lit ? 1.0f : 0.25f;
}

}  // namespace frontend
