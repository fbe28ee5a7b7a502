#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// The background music keeper. Its object carries the music as a looping sound source; the
/// first keeper created in a run is kept across scene loads and plays on through every scene,
/// and the copy that a reloaded scene brings (the title screen after Home) removes itself at
/// creation, before its music could start.
class BgSoundController : public eng::Script<BgSoundController> {
public:
    BgSoundController() = default;
    ~BgSoundController() override;

    /// The keeper of this run, or nullptr before the first one is created. Creates nothing.
    static BgSoundController* Instance() { return instance; }

    void Awake() override;

private:
    static inline BgSoundController* instance = nullptr;
};

}  // namespace shell
