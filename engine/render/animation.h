#pragma once
// The animation step of the frame: sprite animators, keyframe animators (with their events)
// and particle effects. It needs no backend, so headless runs and tests animate too.
//
// Only objects active in the hierarchy animate; the others hold still.
//
// Sprite animators show frame floor(time * fps) of the current clip; a looping clip wraps, a
// one-shot clip holds its last frame and stops playing. `stop` holds the frame shown.
//
// Keyframe animators play their clips in sequence, each to its end; a looping clip repeats and
// the sequence stays on it. Values are interpolated linearly between keys (sprites switch at
// their key). Each event is sent to the animated object once per pass, in time order, when the
// play head reaches its time, also when one long frame passes several; the handler sees the
// animated values as at the event, and one that halts, restarts or resets the animator ends
// the step there. Enabling (and reactivating the object) plays from the start, disabling
// halts; `reset` puts back every animated value as it was the first time the animator was
// stepped. Once the last clip has ended, the animator stops writing, so scripts may move what
// it animated.
//
// Particle effects: see particle_step.h.

namespace eng {

class World;

/// Installs the animation step into the world's frame.
void installAnimation(World& world);

}  // namespace eng
