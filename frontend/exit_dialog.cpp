/*
 * Polls the back key each frame and turns a press into a confirmation dialog that slides in. The
 * permission flag is one per World, so other title-screen scripts can hold the dialog back. The
 * open state lives in the object's Modal, and the states of the two title buttons are kept from
 * opening until BtnNo.
 */
#include "frontend/exit_dialog.h"

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace frontend {

namespace {
bool buttonEnabled(eng::Object& o) {
    // An object without a Button counts as enabled, matching enableButton, which leaves it alone.
    auto* b = o.behaviour<eng::Button>();
    return !b || b->enabled();
}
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
    f.add("start_Privacy", &ExitDialog::start_Privacy)
        .add("privacy_Policy", &ExitDialog::privacy_Policy)
        .add("consentPanel", &ExitDialog::consentPanel);
}

bool ExitDialog::shown() const {
    auto* m = object().get<eng::Modal>();
    return m && m->shown;
}

void ExitDialog::setShown(bool on) {
    if (auto* m = object().get<eng::Modal>()) m->shown = on;
}

// While the key is held this repeats every frame; the engine drops the identical move request,
// so the dialog does not restart its slide.
void ExitDialog::Update() {
    if (!exitcheck(world()) || !world().input().backHeld()) return;
    if (start_Privacy->activeSelf() || privacy_Policy->activeSelf()) return;
    // The topmost modal may be absent, this dialog or the consent panel; anything else keeps the
    // key for itself.
    if (eng::Object* top = world().topModal(); top && top != &object() && top != consentPanel.get()) return;
    eng::moveTo(object(), slideTo(0));
    eng::Object& play = find("Play");
    eng::Object& privacy = find("privacybtn");
    // Recorded on the opening frame only. A second frame with the key held would read the buttons
    // already disabled below, and BtnNo would then leave them off.
    if (!shown()) {
        m_playWas = buttonEnabled(play);
        m_privacyWas = buttonEnabled(privacy);
        setShown(true);
    }
    enableButton(play, false);
    enableButton(privacy, false);
}

void ExitDialog::BtnNo() {
    // Without this check a stray call would overwrite the buttons with states saved at an earlier
    // opening.
    if (!shown()) return;
    setShown(false);
    enableButton(find("Play"), m_playWas);
    enableButton(find("privacybtn"), m_privacyWas);
    eng::moveTo(object(), slideTo(10));
}

void ExitDialog::BtnYes() { world().quit(); }

}  // namespace frontend
