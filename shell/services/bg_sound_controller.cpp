#include "shell/services/bg_sound_controller.h"

#include "engine/core/world.h"

namespace shell {

namespace {
struct MusicKeeper {
    BgSoundController* keeper = nullptr;
};
}  // namespace

BgSoundController* BgSoundController::Instance(eng::World& world) { return world.service<MusicKeeper>().keeper; }

BgSoundController::~BgSoundController() {
    // A keeper ends only with its world (or a test's removal); nothing may find a dangling one.
    if (BgSoundController*& keeper = world().service<MusicKeeper>().keeper; keeper == this) keeper = nullptr;
}

void BgSoundController::Awake() {
    BgSoundController*& keeper = world().service<MusicKeeper>().keeper;
    if (keeper && keeper != this) {
        world().destroy(object());
        return;
    }
    keeper = this;
    object().dontDestroyOnLoad();
    // The engine starts play-on-load sounds before creation hooks run, so a copy that is about
    // to remove itself would already have restarted the music. The scene data therefore leaves
    // play-on-load off and the keeper starts its music once it knows it is the keeper.
    if (auto* music = object().get<eng::SoundSource>(); music && !music->playOnLoad) music->play();
}

}  // namespace shell
