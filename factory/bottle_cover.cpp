/*
 * Runs a scene where five bottles on a belt get a cap at one machine and a label at a second, one
 * lever pull each. MoveBottel() sends the row on and names OilValve as what follows; OilValve()
 * stops the belt and frees a lever; the pull, CapLiver() or CoverLiver(), raises count and leads
 * to nextBottel(), which picks the next stop from count. After the tenth pull the row rides off
 * and aajaNext() follows. Steps are chained by name, so the strings given to onComplete and invoke
 * must match those in operations().
 */
#include "factory/bottle_cover.h"

#include <array>
#include <string>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "factory/factory_state.h"
#include "shell/scene/scene_objects.h"

namespace factory {

namespace {

using shell::component;

void turnTo(eng::Object& obj, float z, float time) {
    eng::rotateTo(obj, eng::Tween().setZ(z).setTime(time).setEase(eng::Ease::Linear));
}

/// "b" repeated: b3 -> "b33" for the capped bottle 3, "b333" for the stamped one.
std::string finish(int bottle, int digits) {
    std::string name = "b";
    for (int i = 0; i < digits; ++i) name += std::to_string(bottle);
    return name;
}

/// The row's stops after pull 1 to 9; the fifth is the change-over to the stamping machine.
constexpr std::array<float, 9> kStops{1.42f, 3.42f, 5.44f, 7.42f, 9.68f, 11.72f, 13.72f, 15.72f, 17.72f};
constexpr int kChangeOver = 5;
// Five caps and five labels. There is one stop fewer than pulls, because the last pull sends the
// row off to 23.72 instead.
constexpr int kPulls = 10;

}  // namespace

void BottleCover::operations(eng::Operations<BottleCover>& ops) {
    ops.add("CapLiver", &BottleCover::CapLiver)
        .add("CoverLiver", &BottleCover::CoverLiver)
        .add("nextBtn", &BottleCover::nextBtn)
        .add("OilValve", &BottleCover::OilValve)
        .add("ShowBottelCap", &BottleCover::ShowBottelCap)
        .add("nextBottel", &BottleCover::nextBottel)
        .add("StartBelt", &BottleCover::StartBelt)
        .add("aajaNext", &BottleCover::aajaNext);
}

void BottleCover::fields(eng::Fields<BottleCover>& f) {
    f.add("count", &BottleCover::count).add("covercount", &BottleCover::covercount);
}

void BottleCover::Start() {
    levelStartCue();
    shell::playSound(world(), "conveyersound");
    // The flag lives in a shared service and may still be set from an earlier round; OilValve()
    // would then free the second machine's lever at the first stop.
    world().service<FactoryState>().LiverBtnz = false;
    count = 0;
    covercount = 0;
    runBelts(world(), true);
    MoveBottel(-0.61f, 0, 2, 1);
}

void BottleCover::MoveBottel(float x, float y, float tim, float dela) {
    rideBottles(object(), x, y, tim, dela, "OilValve");
}

void BottleCover::OilValve() {
    stopConveyor(world());
    if (!world().service<FactoryState>().LiverBtnz) {
        eng::Object& lever = find("liver1");
        buttonOf(lever).setEnabled(true);
        shell::showSprite(lever);
        shell::hideSprite(find("liver11"));
    } else {
        eng::Object& lever = find("liver2");
        buttonOf(lever).setEnabled(true);
        shell::showSprite(lever);
        shell::hideSprite(find("liver22"));
        praiseVoice();
    }
    shell::showSprite(find("Arrow"));
}

// From the pull: the head goes down from 0.2 to 0.9 seconds, ShowBottelCap() swaps the picture,
// the head rises from 1.2 to 1.9 and nextBottel() follows. count goes up first because both of
// those read it.
void BottleCover::CapLiver() {
    shell::playSound(world(), "machinesound");
    turnTo(find("needl1"), -180, 2);
    turnTo(find("needl3"), -270, 2);
    turnTo(find("g1"), 720, 2);
    ++count;
    eng::Object& lever = find("liver1");
    shell::hideSprite(lever);
    shell::showSprite(find("liver11"));
    shell::hideSprite(find("Arrow"));
    // Stays off until OilValve() runs again, so a second press cannot count the same bottle twice.
    buttonOf(lever).setEnabled(false);
    // Down onto the bottle, then back up once the first move has ended.
    eng::Object& head = find("capmachine");
    eng::moveTo(head, eng::Tween()
                          .setX(-0.21f)
                          .setY(-1.66f)
                          .local()
                          .setDelay(0.2f)
                          .setTime(0.7f)
                          .setEase(eng::Ease::Linear)
                          .onComplete("ShowBottelCap", object()));
    eng::moveTo(head, eng::Tween()
                          .setX(-0.21f)
                          .setY(-1.25f)
                          .local()
                          .setDelay(1.2f)
                          .setTime(0.7f)
                          .setEase(eng::Ease::Linear)
                          .onComplete("nextBottel", object()));
}

void BottleCover::ShowBottelCap() {
    shell::hideSprite(find(finish(count, 1)));
    shell::showSprite(find(finish(count, 2)));
    shell::playParticles(world(), "1");
    praiseVoice();
}

// count runs on from 6 to 10 here, so covercount picks the bottle: the sixth pull makes it 1 and
// swaps b11 for b111.
void BottleCover::CoverLiver() {
    ++count;
    turnTo(find("needl2"), -270, 2);
    turnTo(find("g2"), 720, 2);
    ++covercount;
    shell::hideSprite(find("Arrow"));
    eng::Object& lever = find("liver2");
    buttonOf(lever).setEnabled(false);
    shell::hideSprite(lever);
    shell::showSprite(find("liver22"));
    shell::hideSprite(find(finish(covercount, 2)));
    shell::showSprite(find(finish(covercount, 3)));
    invoke("nextBottel", 1);
    shell::playSound(world(), "Stampsound");
    shell::playParticles(world(), "2");
    pressLabel();
}

// The label press pushes in against the bottle and springs back, so the child sees the pull
// put the label on. Last in the step: the chain never waits on it.
void BottleCover::pressLabel() {
    // In by 0.15 seconds, back from 0.35 to 0.65, so the press is clear before nextBottel() runs
    // at 1 second.
    eng::Object& press = find("LabelPress");
    eng::moveTo(press, eng::Tween().setX(0.62f).local().setTime(0.15f).setEase(eng::Ease::EaseOutQuad));
    eng::moveTo(press, eng::Tween().setX(0.75f).local().setDelay(0.35f).setTime(0.3f).setEase(eng::Ease::EaseOutQuad));
}

void BottleCover::nextBottel() {
    for (const char* needle : {"needl1", "needl3", "needl2"}) turnTo(find(needle), 250, 1);
    shell::stopSound(world(), "machinesound");

    // After the fifth pull the camera moves from second 1 to 3 and the row is given a delay of 4,
    // so the second machine is in view before the bottles come. The flag has to be set before they
    // arrive, as OilValve() chooses the lever by it.
    if (count == kChangeOver) {
        MoveCamera(9.55f);
        downArrow(9.88f, -1.35f);
        world().service<FactoryState>().LiverBtnz = true;
        MoveBottel(kStops[kChangeOver - 1], 0, 1, 4);
    } else if (count >= 1 && count < kPulls) {
        // Pull 1 leads to 1.42 and pull 9 to 17.72; the bounds on count keep the index within 0 to
        // 8.
        MoveBottel(kStops[static_cast<std::size_t>(count - 1)], 0, 1, 1);
    }

    if (count < kPulls) invoke("StartBelt", 1);
    if (count == kPulls) {
        stopConveyor(world());
        eng::moveTo(find("Bottels"), eng::Tween()
                                         .setX(23.72f)
                                         .setY(0)
                                         .local()
                                         .setDelay(1)
                                         .setTime(3)
                                         .setEase(eng::Ease::Linear)
                                         .onComplete("aajaNext", object()));
        log("Next Button");
    }
}

void BottleCover::StartBelt() { startConveyor(world()); }

void BottleCover::MoveCamera(float x) {
    eng::moveTo(find(eng::kCameraName),
                eng::Tween().setX(x).setY(0).local().setDelay(1).setTime(2).setEase(eng::Ease::Linear));
}

void BottleCover::downArrow(float pX, float pY) { placeHintArrow(pX, pY, {.endShown = false}); }

void BottleCover::aajaNext() { nextButtonEntrance(); }

void BottleCover::nextBtn() { world().loadNextScene(); }

}  // namespace factory
