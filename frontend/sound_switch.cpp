#include "frontend/sound_switch.h"

#include "engine/audio/audio.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace frontend {

void SoundSwitch::operations(eng::Operations<SoundSwitch>& ops) { ops.add("Toggle", &SoundSwitch::Toggle); }

bool SoundSwitch::soundOn(eng::World& world) {
    return !world.prefs().hasKey(kKey) || world.prefs().getInt(kKey) != 0;
}

void SoundSwitch::applyStored(eng::World& world) {
    eng::Preferences& p = world.prefs();
    world.audio().setSilenced(eng::Silence::Switch, !soundOn(world));
    world.audio().setSilenced(eng::Silence::Music, p.hasKey("music") && p.getInt("music") == 0);
}

void SoundSwitch::Start() { apply(soundOn(world())); }

void SoundSwitch::Toggle() {
    bool on = !soundOn(world());
    world().prefs().setInt(kKey, on ? 1 : 0);
    apply(on);
}

// The switch is one of the sound backend's reasons to be silent, apart from the background's.
void SoundSwitch::apply(bool on) {
    world().audio().setSilenced(eng::Silence::Switch, !on);
    if (auto* s = object().get<eng::Sprite>()) s->setSprite(on ? "on" : "off");
    log(on ? "Sound on" : "Sound off");
}

}  // namespace frontend
