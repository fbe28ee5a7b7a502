/*
 * Turns the stored sound choice into silence or sound and shows it as a sprite. The preference is
 * the only state: Toggle flips it through setSoundOn, and Update reads it again each frame.
 */
#include "frontend/sound_switch.h"

#include "engine/core/audio.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace frontend {

void SoundSwitch::operations(eng::Operations<SoundSwitch>& ops) { ops.add("Toggle", &SoundSwitch::Toggle); }

bool SoundSwitch::soundOn(eng::World& world) { return world.prefs().get(eng::settings::sound) != 0; }

void SoundSwitch::applyStored(eng::World& world) {
    // The two reasons are set apart from each other, so a game with the sound on can still have
    // its music silenced.
    world.audio().setSilenced(eng::Silence::Switch, !soundOn(world));
    world.audio().setSilenced(eng::Silence::Music,
                              world.prefs().get(eng::settings::music) == 0);  // the corner's choice
}

void SoundSwitch::Start() { showSprite(soundOn(world())); }

void SoundSwitch::Update() { showSprite(soundOn(world())); }

void SoundSwitch::Toggle() { setSoundOn(world(), !soundOn(world())); }

// The switch is one of the sound backend's reasons to be silent, apart from the background's.
void SoundSwitch::setSoundOn(eng::World& world, bool on) {
    // Stored as well as applied, since soundOn reads only the preference.
    world.prefs().set(eng::settings::sound, on ? 1 : 0);
    world.audio().setSilenced(eng::Silence::Switch, !on);
    world.trace().info(on ? "Sound on" : "Sound off");
}

void SoundSwitch::showSprite(bool on) {
    if (auto* s = object().get<eng::Sprite>()) s->setSprite(on ? "on" : "off");
}

}  // namespace frontend
