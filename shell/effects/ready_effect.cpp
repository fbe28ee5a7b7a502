/*
 * Runs one endless coroutine, launched at start, that shows and hides the sprite in turn.
 */
#include "shell/effects/ready_effect.h"

#include "shell/scene/scene_objects.h"

namespace shell {

void ReadyEffect::Start() { startRoutine(cycle()); }

eng::Routine ReadyEffect::cycle() {
    for (;;) {
        // Waiting first leaves the sprite as the scene set it for 0.2 s; a full blink then takes
        // 0.4 s.
        co_await eng::Wait{0.2f};
        showSprite(object());
        co_await eng::Wait{0.2f};
        hideSprite(object());
    }
}

}  // namespace shell
