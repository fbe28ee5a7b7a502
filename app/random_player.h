#pragma once
// A restless child at the screen: taps, drags, holds and presses back at random, through the
// real input path, for as long as it is stepped. Half of its presses go to the centre of some
// object a press could reach, the rest anywhere in the view; its taps lift things that can be
// dragged, and while one is lifted half of its taps go to the places it can be sent. It never
// presses the exit dialog's "Yes", which would end the game rather than test it.
//
// The same seed and the same frames give the same gestures.

#include <cstdint>
#include <random>

#include "engine/core/random.h"

#include "engine/core/math.h"

namespace eng {
class World;
}

namespace app {

class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : m_random(seed) {}
    /// Feeds this frame's input; call before every frame.
    void step(eng::World& world, float dt);
    /// Lets go of anything held, so whoever plays next starts with the pointer up.
    void letGo(eng::World& world);

private:
    enum class Gesture { Rest, Tap, Drag, Hold, Back };
    void begin(eng::World& world);
    eng::Vec2 somewhere(eng::World& world);
    float uniform(float lo, float hi) { return eng::uniformReal(m_random, lo, hi); }

    std::mt19937_64 m_random;
    Gesture m_gesture = Gesture::Rest;
    bool m_down = false;
    float m_time = 0, m_length = 0;
    eng::Vec2 m_from, m_to;
};

}  // namespace app
