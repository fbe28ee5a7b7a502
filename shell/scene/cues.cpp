/*
 * Triggers a scene's recurring sounds, bursts and movements, keeping no state between calls:
 * praise goes from a random draw through a constant table to the players, while the button and
 * arrow are looked up by name and handed to tweens or motions.
 */
#include "shell/scene/cues.h"

#include <array>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/scene_objects.h"

namespace shell {

namespace {

constexpr std::array<PraisePair, 6> kPraise{{
    {"1", "amazing"},
    {"2", "hurrah"},
    {"3", "rbest"},
    {"1", "goodwork"},
    {"2", "nicework"},
    {"3", "didit"},
}};

int drawPraise(eng::World& world) { return world.random().range(1, 7); }

}  // namespace

// Rows count from 1: r = 4 reads index 3, burst "1" with "goodwork". An r of 0 or 7 makes at()
// throw.
PraisePair praisePair(int r) { return kPraise.at(static_cast<std::size_t>(r - 1)); }

void praiseCue(eng::World& world) {
    PraisePair pair = praisePair(drawPraise(world));
    playParticles(world, pair.burst);
    playSound(world, pair.voice);
}

void praiseVoice(eng::World& world) { playSound(world, praisePair(drawPraise(world)).voice); }

void levelStartCue(eng::World& world) {
    playSound(world, "letsplay");
    playParticles(world, "4");
}

void nextButtonEntrance(eng::World& world) {
    eng::Object& next = world.require("Next");
    // The x target is the button's own current x, so only its height changes.
    eng::moveTo(next, eng::Tween()
                          .setX(next.localPosition().x)
                          .setY(kNextRestY)
                          .local()
                          .setDelay(0.5f)
                          .setTime(1)
                          .setEase(eng::Ease::EaseOutElastic));
}

void placeHintArrow(eng::World& world, float pX, float pY, ArrowPlacement how) {
    eng::Object& arrow = world.require("Arrow");
    hideSprite(arrow);
    // A tween still running could pull the arrow away from its new place.
    eng::stopTweens(arrow);
    removeMotion(arrow, "DownArrowEffect");
    if (how.removeLeftEffect) removeMotion(arrow, "LeftArrowEffect");
    arrow.setPosition({pX, pY, 0});
    addMotion(arrow, "DownArrowEffect");
    if (how.endShown) showSprite(arrow);
    else hideSprite(arrow);
}

}  // namespace shell
