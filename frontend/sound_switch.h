#pragma once
// The grown-ups' sound switch of the title screen: all sound on or off, music included,
// remembered in the stored preference "sound" (1 on, 0 off; on when never set); the parents'
// corner's sound choice is the same setting. Shows the sprite "on" or
// "off" of its object's sprite collection; its button calls `Toggle`.

#include "engine/core/behaviour.h"

namespace frontend {

class SoundSwitch : public eng::Script<SoundSwitch> {
public:
    static void operations(eng::Operations<SoundSwitch>& ops);

    void Start() override;
    /// Keeps the picture in step when the parents' corner changes the same setting.
    void Update() override;
    void Toggle();

    /// Stores the choice and silences the game or lets it be heard.
    static void setSoundOn(eng::World& world, bool on);

    /// The stored choice, on when never set.
    static bool soundOn(eng::World& world);
    /// Silences the game as the stored choices say: the sound ("sound") and the music
    /// ("music", on when never set). Called once at start, before the first scene plays.
    static void applyStored(eng::World& world);

private:
    void showSprite(bool on);
};

}  // namespace frontend
