#pragma once
// The orchard scene "farming", first part: digging and sowing. The digger "Duger" walks to
// each of the three planting spots and waits to be tapped; "Rambi" digs a hole there (MudOn
// turns its animation events into earth). Then the seed pack "pack" stops over each hole and
// pours two seeds into it when tapped, and the watering can "watercan" comes in to be dragged
// (TreeGrow takes over). OrchardState::mudcount numbers the spot being dug or sown.

#include <array>

#include "engine/core/math.h"
#include "shell/scene/scene_script.h"

namespace eng {
struct Tween;
}

namespace orchard {

/// Where the orchard's movers stop, as local positions: the digger and the seed pack at the
/// three spots, the watering can's resting place (the pack's first stop, so "Arrow1" points
/// at both) and the place off the left edge where they all leave to.
inline constexpr std::array<eng::Vec2, 3> kDigSpots{{{-3.82f, -0.48f}, {-1.24f, 0.55f}, {1.4f, -0.35f}}};
inline constexpr std::array<eng::Vec2, 3> kPackStops{
    {{-3.969474f, -1.015288f}, {-1.350056f, 0.3148851f}, {1.402548f, -0.5007009f}}};
inline constexpr eng::Vec2 kCanRest{-3.969474f, -1.015288f};
inline constexpr eng::Vec2 kOffScreen{-7.43f, -0.35f};

/// How a mover leaves: to kOffScreen in 1.5 s with an elastic pull, local; the caller adds
/// the completion, if any.
eng::Tween leaveOffScreen();

class farming : public shell::SceneScript<farming> {
public:
    static void operations(eng::Operations<farming>& ops);

    void Start() override;

    // Called by MudOn when a hole is finished.
    void aajaDager(float x, float y);
    void awayDager();
    void aajaPack(float x, float y);
    void awayPack();

    // Buttons.
    void RambiBtn();
    void SeedBtn();
    void nextBtn();

    // Completion messages.
    void btnOn();
    void seedcalling();
    void Packbtn();
    void movesed();
    void showseed();
    void add_drag();
};

}  // namespace orchard
