#include "shell/scene/bottle_label.h"

#include <string>

#include "engine/core/components.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "shell/services/journey.h"

namespace shell {

void BottleLabel::fields(eng::Fields<BottleLabel>& f) { f.add("shelfSlot", &BottleLabel::shelfSlot); }

// The label is read from the store each frame: one or a few map look-ups, and the picture
// changes the moment the child chooses.
void BottleLabel::Update() {
    auto* sprite = object().get<eng::Sprite>();
    eng::Object* bottle = object().parent();
    auto* under = bottle ? bottle->get<eng::Sprite>() : nullptr;
    if (!sprite || !under) return;
    int label = Journey::labelOf(world(), shelfSlot);
    if (label != Journey::None) sprite->setSprite(std::string(Journey::kLabelNames[static_cast<std::size_t>(label)]));
    sprite->color.a = label == Journey::None ? 0.0f : under->color.a;
    sprite->sortingOrder = under->sortingOrder + 1;
    sprite->enabled = under->enabled;
}

}  // namespace shell
