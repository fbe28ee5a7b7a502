/*
 * Runs the leaf scene from the arriving belt to the Next button. Start sends the batch in,
 * StopObject hands it to the child, and once the trash is sorted TrashCan brings in the first leaf
 * panel. From there leavebtn counts presses over both panels, swapping them halfway and finishing
 * the scene at the end. Whether Next is enabled at once depends on the stored rating state, the
 * play counter and the network.
 */
#include "factory/separate_leaves.h"

#include <string>

#include "engine/core/button.h"
#include "engine/core/preferences.h"
#include "engine/core/tween.h"
#include "factory/conveyor.h"
#include "factory/factory_state.h"
#include "shell/drag/leaves_drag.h"
#include "shell/scene/scene_objects.h"

namespace factory {

namespace {

constexpr int kObjects = 6;
// Both are totals of presses over the whole scene, so the second panel accounts for presses 6 to
// 10.
constexpr int kFirstPanelButtons = 5, kLeafButtons = 10;

/// A panel's slide, in or out, with the elastic settle of every panel in this scene.
void slidePanel(eng::Object& panel, float y, const eng::Object& script) {
    eng::moveTo(panel, eng::Tween()
                           .setX(0)
                           .setY(y)
                           .setDelay(0.5f)
                           .setTime(2)
                           .setEase(eng::Ease::EaseOutElastic)
                           .onComplete("", script));
}

}  // namespace

void separateLeaves::operations(eng::Operations<separateLeaves>& ops) {
    ops.add("StopObject", &separateLeaves::StopObject)
        .add("leavebtn", &separateLeaves::leavebtn)
        .add("nextBtn", &separateLeaves::nextBtn);
}

void separateLeaves::fields(eng::Fields<separateLeaves>& f) {
    f.add("rateUsBox", &separateLeaves::rateUsBox).add("nextButton", &separateLeaves::nextButton);
}

void separateLeaves::Start() {
    // The level-start cue with the belt's sound started between its voice and its burst.
    shell::playSound(world(), "letsplay");
    shell::playSound(world(), "conveyersound");
    shell::playParticles(world(), "4");
    runBelt(world(), "beltani", true);
    eng::moveTo(find("Olives"),
                eng::Tween().setX(0).setY(0).setTime(3).setEase(eng::Ease::Linear).onComplete("StopObject", object()));
    count = 0;
    // Brings the stored counter into the shared state, where showRateUs raises it before writing
    // it back.
    world().service<FactoryState>().currentaddnumber = world().prefs().get(eng::settings::rateUsCheck);
}

void separateLeaves::StopObject() {
    shell::stopSound(world(), "conveyersound");
    turnGears(world(), false);
    // Dragging is added only on arrival, so no object can be pulled off while the batch is still
    // riding in.
    for (int i = 1; i <= kObjects; ++i) find("olive" + std::to_string(i)).addBehaviour<shell::leaves_Drag>();
    runBelt(world(), "beltani", false);
    eng::moveTo(find("basket"), eng::Tween()
                                    .setX(-0.1237192f)
                                    .setY(-0.04682875f)
                                    .setDelay(1)
                                    .setTime(2)
                                    .setEase(eng::Ease::EaseOutElastic)
                                    .onComplete("", object()));
}

void separateLeaves::leavebtn(int n) {
    ++count;
    praiseCue();
    eng::Object& bunch = find(shell::numbered("o", n));
    // Each bunch may count only once; a repeated tap would otherwise reach five or ten with some
    // leaves still hanging.
    buttonOf(bunch).setEnabled(false);
    for (int i = 0; i < bunch.childCount(); ++i)
        shell::component<eng::RigidBody>(bunch.child(i), "rigid body").useGravity = true;
    // An exact match, so the swap happens once: the first panel leaves to y = 10 while the second
    // comes to 0.
    if (count == kFirstPanelButtons) {
        slidePanel(find("Leavebg"), 10, object());
        slidePanel(find("Leavebg1"), 0, object());
    }
    if (count == kLeafButtons) aajaNext();
}

void separateLeaves::aajaNext() {
    nextButtonEntrance();
    // Any nonzero value means rated, and then the play counter is neither raised nor consulted.
    if (world().prefs().get(eng::settings::rated) != 0) buttonOf(find("Next")).setEnabled(true);
    else showRateUs();
}

// The counter grows once per completed scene while unrated, online or not; the box asks on
// every odd value, and only when the store can be reached.
void separateLeaves::showRateUs() {
    auto& game = world().service<FactoryState>();
    eng::Preferences& prefs = world().prefs();
    // At its upper limit the counter stands still instead of growing past the range of the
    // setting.
    if (game.currentaddnumber < eng::settings::rateUsCheck.most) game.currentaddnumber += 1;
    prefs.set(eng::settings::rateUsCheck, game.currentaddnumber);
    if (!world().platform().networkReachable()) {
        log("Error. Check internet connection!");
        rateUsBox->setActive(false);
        nextButton->setActive(true);
        buttonOf(find("Next")).setEnabled(true);
        return;
    }
    // A stored 2 has become 3 by now, which is odd, so the box opens and Next is held back. The
    // following completion makes it 4 and Next is enabled directly.
    int plays = prefs.get(eng::settings::rateUsCheck);
    if (plays % 2 != 0) {
        log(std::to_string(plays));
        buttonOf(find("Next")).setEnabled(false);
        rateUsBox->setActive(true);
    } else {
        rateUsBox->setActive(false);
        buttonOf(find("Next")).setEnabled(true);
    }
    log("Network is ok!");
}

void separateLeaves::nextBtn() { world().loadNextScene(); }

}  // namespace factory
