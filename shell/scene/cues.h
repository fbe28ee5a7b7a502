#pragma once
// The cues every scene repeats, written once: spoken praise with a burst, the level-start
// cue, the Next button's entrance and the hint arrow's placement. Each works on the shared
// objects that the scene includes from scenes/shared (praise, voices, next, arrows) and stops,
// like any step, at the first name the scene lacks.
//
// Scene scripts normally reach these through SceneScript<T> (shell/scene/scene_script.h).

#include <string_view>

namespace eng {
class World;
}

namespace shell {

/// One row of the praise table: the burst to play and the voice line that goes with it.
struct PraisePair {
    std::string_view burst;
    std::string_view voice;
    friend bool operator==(const PraisePair&, const PraisePair&) = default;
};

/// The row for a draw r in 1..6: bursts "1", "2", "3" twice over, each time with another voice.
PraisePair praisePair(int r);

/// Draws r in 1..6 and plays the row's burst, then its voice.
void praiseCue(eng::World& world);
/// The same draw, playing only the voice; the caller plays its own burst, if any.
void praiseVoice(eng::World& world);
/// "letsplay" and the level-start burst "4", in the same frame.
void levelStartCue(eng::World& world);

/// Local y at which the Next button comes to rest.
inline constexpr float kNextRestY = -2.48f;
/// Slides "Next" up from where it waits to local y -2.48 after 0.5 s, over 1 s,
/// easeOutElastic; no completion. Its x is the one the scene data places it at.
void nextButtonEntrance(eng::World& world);

/// How a scene's copy of the hint arrow placement differs from the common one.
struct ArrowPlacement {
    /// False: the arrow is left hidden at its new place (the washing and capping scenes).
    bool endShown = true;
    /// False: only a down-arrow effect is taken off, a left-arrow effect stays (packing).
    bool removeLeftEffect = true;
};

/// Moves "Arrow" to world (pX, pY, 0) and makes it bob down there: hides it, stops its tweens,
/// takes off its bobbing effects, places it, attaches a fresh DownArrowEffect (which starts
/// from the new place before the next frame) and shows it again.
void placeHintArrow(eng::World& world, float pX, float pY, ArrowPlacement how = {});

}  // namespace shell
