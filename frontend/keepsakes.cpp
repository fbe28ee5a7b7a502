#include "frontend/keepsakes.h"

#include <string>

#include "engine/core/world.h"
#include "frontend/mob_ads_network.h"
#include "shell/scene/journey_strip.h"
#include "shell/scene/scene_objects.h"
#include "shell/services/journey.h"

namespace frontend {

using shell::Journey;

namespace {
constexpr std::size_t kShelfLeft = 4;  // bottles on the first shelf, "ShelfLeft"
constexpr float kBannerTop = 0.9f;  // world units of the window's top a banner holds (the test one's 0.875)
}  // namespace

eng::Object& Keepsakes::child(const std::string& name) {
    for (eng::ObjectId id : object().children())
        if (eng::Object* c = world().get(id); c && c->name() == name) return *c;
    throw eng::MissingObject(name);
}

void Keepsakes::Start() {
    show();
    world().trace().write("shelf", std::to_string(Journey::load(world()).shelf.size()));
}

// The banner holds the top of a wide screen; the strip there gives way to it.
void Keepsakes::Update() {
    show();
    MobAdsNetwork* ads = MobAdsNetwork::kept(world());
    eng::Object* journey = world().find("Journey");
    if (auto* strip = journey ? journey->behaviour<shell::JourneyStrip>() : nullptr)
        strip->coveredTop = ads && ads->bannerUp() ? kBannerTop : 0;
}

void Keepsakes::show() {
    Journey::State s = Journey::load(world());
    float scale = Journey::treeScale(s.journeys);
    for (int i = 1; i <= Journey::kTreesShown; ++i) {
        eng::Object& tree = child("ChildTree" + std::to_string(i));
        shell::component<eng::Sprite>(tree, "sprite").color.a = i <= s.journeys ? 1.0f : 0.0f;
        tree.setLocalScale({scale, scale, 1});
    }
    // The second shelf comes when the first is full.
    shell::component<eng::Sprite>(child("ShelfRight"), "sprite").color.a = s.shelf.size() > kShelfLeft ? 1.0f : 0.0f;
    for (int i = 1; i <= Journey::kShelfSize; ++i) {
        eng::Object& bottle = child("ShelfBottle" + std::to_string(i));
        bool made = i <= static_cast<int>(s.shelf.size());
        if (bottle.activeSelf() != made) bottle.setActive(made);
    }
}

}  // namespace frontend
