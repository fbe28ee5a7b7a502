/*
 * Lets one label be picked, by a tap or by the clock, and records it in the Journey. Both ways go
 * through Choose, which accepts a single pick, dresses the board to show it and sets the time at
 * which Update puts the board away.
 */
#include "factory/label_choice.h"

#include <string>

#include "engine/core/button.h"
#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"
#include "shell/services/journey.h"

namespace factory {

using shell::Journey;

void LabelChoice::operations(eng::Operations<LabelChoice>& ops) { ops.add("Choose", &LabelChoice::Choose); }

void LabelChoice::fields(eng::Fields<LabelChoice>& f) {
    f.add("board", &LabelChoice::board).add("wait", &LabelChoice::wait).add("leaveSeconds", &LabelChoice::leaveSeconds);
}

// Searches the board's direct children only, so an object of the same name elsewhere in the scene
// is not picked up.
eng::Object& LabelChoice::button(int label) {
    std::string name = "Label" + std::to_string(label);
    for (eng::ObjectId id : board->children())
        if (eng::Object* c = world().get(id); c && c->name() == name) return *c;
    throw eng::MissingObject(name);
}

void LabelChoice::Start() { board->setActive(true); }

void LabelChoice::Update() {
    m_t += deltaTime();
    // The + 1 lets the last label be drawn too, since the range leaves out its upper bound.
    if (m_chosen == 0 && m_t >= wait) Choose(world().random().range(1, Journey::kLabels + 1));
    // A negative m_leaveAt means no departure is due. With the default times, a pick made by the
    // clock at 5 s takes the board away at about 6.4 s.
    if (m_leaveAt >= 0 && m_t >= m_leaveAt) {
        board->setActive(false);
        m_leaveAt = -1;
    }
}

void LabelChoice::Choose(int label) {
    // A second tap, or a number with no button, changes nothing.
    if (m_chosen != 0 || label < 1 || label > Journey::kLabels) return;
    m_chosen = label;
    Journey::chooseLabel(world(), label);
    for (int i = 1; i <= Journey::kLabels; ++i) {
        eng::Object& b = button(i);
        shell::buttonOf(b).setEnabled(false);
        if (i == label) continue;  // the pressed one bounces back to its own size
        shell::component<eng::Sprite>(b, "sprite").color.a = 0.3f;
        b.setLocalScale({0.8f, 0.8f, 1});
    }
    eng::Object& chosen = button(label);
    eng::Object& ring = world().require("LabelRing");
    ring.setPosition(chosen.position());
    shell::showSprite(ring);
    eng::Object& burst = world().require("LabelSparkle");
    burst.setPosition(chosen.position());
    shell::playParticles(world(), "LabelSparkle");
    shell::playSound(world(), "labelchosen");
    m_leaveAt = m_t + leaveSeconds;
}

}  // namespace factory
