// Nothing a child touches sits at the very bottom of the screen: every object the shipped
// walkthroughs press, collider and art, keeps at least 5% of the screen's height clear below it
// when it is pressed. The view's bottom is the screen's bottom at 16:9 and 20:9 (taller screens
// show more below it), so 5% of the view's height there is the margin at every shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/autoplay.h"
#include "app/walkthrough.h"
#include "engine/core/physics.h"
#include "engine/render/animation.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/scene_run.h"

namespace {

/// The lowest point of the object's collider and of its sprite, in world y.
float lowestPoint(const eng::Object& o) {
    float low = o.position().y;
    if (auto* c = o.get<eng::Collider>()) {
        eng::WorldBox b = eng::worldBox(o, *c);
        low = b.center.y - std::fabs(b.axis[0].y) - std::fabs(b.axis[1].y);
    }
    if (auto* s = o.get<eng::Sprite>(); s && s->size.x > 0 && s->size.y > 0) {
        eng::Affine m = o.localToWorld();
        float x0 = -s->pivot.x * s->size.x, y0 = -s->pivot.y * s->size.y;
        for (float x : {x0, x0 + s->size.x})
            for (float y : {y0, y0 + s->size.y}) low = std::min(low, m.apply({x, y, 0}).y);
    }
    return low;
}

class BottomEdge : public ::testing::TestWithParam<std::string> {};

TEST_P(BottomEdge, EveryPressedThingKeepsFivePercentOfTheScreenClearBelowIt) {
    const std::string& scene = GetParam();
    test::TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    t.world.loadSceneNow(scene);
    // Without the pop-up answers: in process there is no advertising to close.
    app::WalkthroughPlayer player(app::Autoplay::adapt(app::loadWalkthrough(test::walkthroughOf(scene)), scene, 1),
                                  scene);
    std::map<std::string, float> clear;  // per pressed object, the least room seen below it
    for (int frames = 0; frames < 60 * 150 && t.world.sceneName() == scene; ++frames) {
        if (!player.step(t.world, 1.0f / 60)) break;  // the title screen waits for advertising in a full run
        t.frame();
        if (eng::Object* o = t.world.pressed()) {
            float half = t.world.viewHalfHeight();
            float bottom = t.world.mainCamera()->position().y - half;
            float room = (lowestPoint(*o) - bottom) / (2 * half);
            auto [at, fresh] = clear.emplace(o->name(), room);
            if (!fresh) at->second = std::min(at->second, room);
        }
    }
    ASSERT_FALSE(clear.empty()) << "nothing was pressed in " << scene << " (now " << t.world.sceneName() << ", "
                                << t.world.time() << " s)";
    for (const auto& [name, room] : clear)
        EXPECT_GE(room, 0.05f - 1e-3f) << scene << ": " << name << " has " << room * 100 << "% of the screen below it";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BottomEdge, ::testing::ValuesIn(e2e::loop()), [](const auto& p) { return p.param; });

}  // namespace
