#pragma once

#include "engine/core/behaviour.h"

namespace eng {
class World;
}

namespace shell {

/// The background music keeper. Its object carries the music as a looping sound source; the
/// first keeper created in a World is kept across scene loads and plays on through every scene,
/// and the copy that a reloaded scene brings (the title screen after Home) removes itself at
/// creation, before its music could start.
class BgSoundController : public eng::Script<BgSoundController> {
public:
    BgSoundController() = default;
    ~BgSoundController() override;

    /// The keeper of `world`, or nullptr before the first one is created. Creates nothing.
    static BgSoundController* Instance(eng::World& world);

    void Awake() override;
};

}  // namespace shell
