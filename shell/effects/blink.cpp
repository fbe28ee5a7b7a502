/*
 * Runs each blinker as an endless routine begun in Start; the two loops share their timing pattern
 * but not their state, since each object keeps its own last wait.
 */
#include "shell/effects/blink.h"

#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"

namespace shell {

void BlinkEffect::Start() { startRoutine(cycle()); }

eng::Routine BlinkEffect::cycle() {
    for (;;) {
        hideSprite(object());
        time = world().random().range(0.0f, 1.0f);
        // The wait suspends only this routine; without it the endless loop would never give
        // control back.
        co_await eng::Wait{time};
        showSprite(object());
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
    }
}

void blink::Start() { startRoutine(cycle()); }

eng::Routine blink::cycle() {
    for (;;) {
        component<eng::Renderer>(object(), "renderer").enabled = false;
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
        // Switches the whole renderer back on and leaves the sprite's alpha alone.
        component<eng::Renderer>(object(), "renderer").enabled = true;
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
    }
}

}  // namespace shell
