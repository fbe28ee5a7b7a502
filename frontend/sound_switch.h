#pragma once
// The grown-ups' sound switch of the title screen: music and effects on or off, remembered in
// the stored preference "sound" (1 on, 0 off; on when never set). Shows the sprite "on" or
// "off" of its object's sprite collection; its button calls `Toggle`.

#include "engine/core/behaviour.h"

namespace frontend {

class SoundSwitch : public eng::Script<SoundSwitch> {
public:
    static inline const char* kKey = "sound";

    static void operations(eng::Operations<SoundSwitch>& ops);

    void Start() override;
    void Toggle();

    /// The stored choice, on when never set.
    static bool soundOn(eng::World& world);
    /// Silences the game as the stored choices say: the sound ("sound") and the music
    /// ("music", on when never set). Called once at start, before the first scene plays.
    static void applyStored(eng::World& world);

private:
    void apply(bool on);
};

}  // namespace frontend
