/*
 * Steps on scene objects that fetch their component through the header's throwing lookups, so a
 * failed lookup leaves the object unchanged; findUnder alone answers a failed search with nullptr.
 */
#include "shell/scene/scene_objects.h"

#include "engine/core/button.h"
#include "engine/core/world.h"

namespace shell {

eng::Button& buttonOf(eng::Object& obj) { return behaviourOf<eng::Button>(obj, "button"); }

void enableCollider(eng::Object& obj, bool on) { component<eng::Collider>(obj, "collider").enabled = on; }

// Showing and hiding both replace the whole colour, so an earlier tint is lost.
void showSprite(eng::Object& obj) { component<eng::Sprite>(obj, "sprite").color = {1, 1, 1, 1}; }

void hideSprite(eng::Object& obj) { component<eng::Sprite>(obj, "sprite").color = {1, 1, 1, 0}; }

eng::Object* findUnder(eng::World& world, const eng::Object& root, std::string_view name) {
    // Depth first, in child order: with children A and B, a match inside A wins over B itself. The
    // root's own name is not compared.
    for (eng::ObjectId id : root.children()) {
        eng::Object* c = world.get(id);
        if (!c) continue;
        if (c->name() == name) return c;
        if (eng::Object* deeper = findUnder(world, *c, name)) return deeper;
    }
    return nullptr;
}

void setSortingOrder(eng::Object& obj, int order) { component<eng::Sprite>(obj, "sprite").sortingOrder = order; }

void playSound(eng::World& world, std::string_view name) {
    component<eng::SoundSource>(world.require(name), "sound").play();
}

void stopSound(eng::World& world, std::string_view name) {
    component<eng::SoundSource>(world.require(name), "sound").stop();
}

void playParticles(eng::World& world, std::string_view name) {
    component<eng::ParticleEffect>(world.require(name), "particles").play();
}

}  // namespace shell
