#include "shell/services/bg_sound_controller.h"

#include "engine/core/world.h"

namespace shell {

BgSoundController::~BgSoundController() {
    // A keeper ends only with its world (a test's, or the process's); a later world must not
    // find a dangling one.
    if (instance == this) instance = nullptr;
}

void BgSoundController::Awake() {
    if (instance && instance != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
    // The engine starts play-on-load sounds before creation hooks run, so a copy that is about
    // to remove itself would already have restarted the music. The scene data therefore leaves
    // play-on-load off and the keeper starts its music once it knows it is the keeper.
    if (auto* music = object().get<eng::SoundSource>(); music && !music->playOnLoad) music->play();
}

}  // namespace shell
