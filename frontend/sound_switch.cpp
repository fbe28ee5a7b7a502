#include "frontend/sound_switch.h"

#include "engine/audio/audio.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace frontend {

void SoundSwitch::operations(eng::Operations<SoundSwitch>& ops) { ops.add("Toggle", &SoundSwitch::Toggle); }

bool SoundSwitch::soundOn(eng::World& world) {
    return !world.prefs().hasKey(kKey) || world.prefs().getInt(kKey) != 0;
}

void SoundSwitch::Start() { apply(soundOn(world())); }

void SoundSwitch::Toggle() {
    bool on = !soundOn(world());
    world().prefs().setInt(kKey, on ? 1 : 0);
    apply(on);
}

// The sound backend's pause holds everything that plays; it is the nearest thing to a mute the
// engine offers.
void SoundSwitch::apply(bool on) {
    world().audio().pauseAll(!on);
    if (auto* s = object().get<eng::Sprite>()) s->setSprite(on ? "on" : "off");
    log(on ? "Sound on" : "Sound off");
}

}  // namespace frontend
