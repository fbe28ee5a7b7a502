#pragma once
// The animation step of the frame: sprite animators, keyframe animators (with their events)
// and particle effects. It needs no backend, so headless runs and tests animate too.

namespace eng {

class World;

/// Installs the animation step into the world's frame.
void installAnimation(World& world);

}  // namespace eng
