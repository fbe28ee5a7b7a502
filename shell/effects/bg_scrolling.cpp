#include "shell/effects/bg_scrolling.h"

#include <cmath>

#include "engine/core/numbers.h"
#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"

namespace shell {

std::string shortestText(float value) { return eng::shortestText(value); }

void BgScrolling::fields(eng::Fields<BgScrolling>& f) { f.add("speed", &BgScrolling::speed); }

void BgScrolling::Start() {
    savedOffset = component<eng::Renderer>(object(), "renderer").textureOffset;
    for (const char* name : {"collision", "partical1"}) {
        auto& effect = component<eng::ParticleEffect>(find(name), "particles");
        effect.params.sortingOrder = 50;
        effect.play();
    }
}

void BgScrolling::Update() {
    // Running time, not summed frame times, so the scroll never drifts from the clock.
    double turns = std::fmod(world().time() * static_cast<double>(speed), 1.0);
    if (turns < 0) turns += 1.0;
    auto x = static_cast<float>(turns);
    if (x >= 1.0f) x = 0;  // a value just below 1 may round up as a float
    log("X1 :" + shortestText(x));
    component<eng::Renderer>(object(), "renderer").textureOffset = {x, 0};
}

void BgScrolling::OnDisable() {
    if (auto* r = object().get<eng::Renderer>()) r->textureOffset = savedOffset;
}

}  // namespace shell
