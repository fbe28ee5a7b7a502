/*
 * Progress is kept nowhere but in the clip width of the fill sprite, so resetLoadingBar must empty
 * it before runLoadingBar raises the flag that lets stepLoadingBar widen it.
 */
#include "shell/scene/loading_bar.h"

#include "engine/core/object.h"
#include "shell/scene/scene_objects.h"

namespace shell {

namespace {
constexpr float kFillPerSecond = 0.3f;
}

void LoadingBar::resetLoadingBar() {
    auto& clip = component<eng::ClippedSprite>(*fill, "clipped sprite");
    clip.clipX = 0, clip.clipY = 0, clip.clipWidth = 0, clip.clipHeight = 1;
}

void LoadingBar::runLoadingBar() {
    Loading->setActive(true);
    isok = true;
}

bool LoadingBar::stepLoadingBar(float dt) {
    if (!isok) return false;
    auto& clip = component<eng::ClippedSprite>(*fill, "clipped sprite");
    float w = clip.clipWidth;
    // At 0.1 s a frame each step adds 0.03: the 34th brings the width to 1.02 and the 35th
    // completes.
    if (w <= 1) {
        clip.clipX = 0, clip.clipY = 0, clip.clipWidth = w + dt * kFillPerSecond, clip.clipHeight = 1;
        return false;
    }
    isok = false;
    return true;
}

}  // namespace shell
