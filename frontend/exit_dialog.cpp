#include "frontend/exit_dialog.h"

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace frontend {

namespace {
void enableButton(eng::Object& o, bool on) {
    if (auto* b = o.behaviour<eng::Button>()) b->setEnabled(on);
}
eng::Tween slideTo(float x) {
    return eng::Tween().setPosition({x, 0, 0}).local(false).setTime(0.3f).setEase(eng::Ease::EaseOutQuad);
}
struct BackOpensDialog {
    bool on = true;
};
}  // namespace

bool& ExitDialog::exitcheck(eng::World& world) { return world.service<BackOpensDialog>().on; }

void ExitDialog::operations(eng::Operations<ExitDialog>& ops) {
    ops.add("BtnYes", &ExitDialog::BtnYes).add("BtnNo", &ExitDialog::BtnNo);
}

void ExitDialog::fields(eng::Fields<ExitDialog>& f) {
    f.add("start_Privacy", &ExitDialog::start_Privacy).add("privacy_Policy", &ExitDialog::privacy_Policy);
}

// While the key is held this repeats every frame; the engine drops the identical move request,
// so the dialog does not restart its slide.
void ExitDialog::Update() {
    if (!exitcheck(world()) || !world().input().backHeld()) return;
    if (start_Privacy->activeSelf() || privacy_Policy->activeSelf()) return;
    eng::moveTo(object(), slideTo(0));
    enableButton(find("Play"), false);
    enableButton(find("privacybtn"), false);
}

void ExitDialog::BtnNo() {
    enableButton(find("Play"), true);
    enableButton(find("privacybtn"), true);
    eng::moveTo(object(), slideTo(10));
}

void ExitDialog::BtnYes() { world().quit(); }

}  // namespace frontend
