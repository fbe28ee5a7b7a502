/*
 * Lets a grown-up change stored settings on a panel, one button to a row. A setting's button reads
 * the stored value, writes the next one, applies it where something must react at once, and ends
 * in showValues, which reads everything back for the labels. The preferences therefore hold the
 * truth, and only the progress of clearing the journey lives in this object. Update watches the
 * back key and holds the exit dialog off while that key is closing the panel.
 */
#include "frontend/parents_corner.h"

#include <algorithm>
#include <iterator>

#include "engine/core/audio.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/break_reminder.h"
#include "frontend/exit_dialog.h"
#include "frontend/mob_ads_network.h"
#include "frontend/sound_switch.h"
#include "shell/services/journey.h"

namespace frontend {

namespace {
void setText(eng::Object& label, const std::string& text) {
    if (auto* t = label.get<eng::Text>()) t->text = text;
}
}  // namespace

void ParentsCorner::operations(eng::Operations<ParentsCorner>& ops) {
    ops.add("Open", &ParentsCorner::Open)
        .add("Close", &ParentsCorner::Close)
        .add("SoundBtn", &ParentsCorner::SoundBtn)
        .add("MusicBtn", &ParentsCorner::MusicBtn)
        .add("AdsBtn", &ParentsCorner::AdsBtn)
        .add("ReminderBtn", &ParentsCorner::ReminderBtn)
        .add("AfreshBtn", &ParentsCorner::AfreshBtn);
}

void ParentsCorner::fields(eng::Fields<ParentsCorner>& f) {
    f.add("panel", &ParentsCorner::panel)
        .add("soundValue", &ParentsCorner::soundValue)
        .add("musicValue", &ParentsCorner::musicValue)
        .add("adsValue", &ParentsCorner::adsValue)
        .add("reminderValue", &ParentsCorner::reminderValue)
        .add("afreshValue", &ParentsCorner::afreshValue);
}

bool ParentsCorner::musicOn(eng::World& world) { return world.prefs().get(eng::settings::music) != 0; }

void ParentsCorner::Update() {
    bool back = world().input().backHeld();
    // The key stays held over several frames, so the exit check comes back only on release;
    // otherwise the press that closed the corner could also reach the exit dialog.
    if (m_closedByBack && !back) {
        m_closedByBack = false;
        ExitDialog::exitcheck(world()) = true;
    }
    // Back closes the corner only while its panel is the topmost modal, so a dialog above it gets
    // the key first.
    if (!back || !panel->activeSelf() || world().topModal() != panel.get()) return;
    Close();
    m_closedByBack = true;
    ExitDialog::exitcheck(world()) = false;
}

void ParentsCorner::Open() {
    panel->setActive(true);
    // A first tap from an earlier visit no longer counts after reopening.
    m_afresh = Afresh::Offered;
    showValues();
}

void ParentsCorner::Close() { panel->setActive(false); }

void ParentsCorner::SoundBtn() {
    SoundSwitch::setSoundOn(world(), !SoundSwitch::soundOn(world()));
    showValues();
}

void ParentsCorner::MusicBtn() {
    bool on = !musicOn(world());
    world().prefs().set(eng::settings::music, on ? 1 : 0);
    // Music is a reason for silence of its own, so turning it on does not lift the sound switch.
    world().audio().setSilenced(eng::Silence::Music, !on);
    showValues();
}

// Absent counts as not allowed, as the advertising manager reads it. A first answer given
// here is a grown-up's answer like the consent panel's, and starts the advertising.
void ParentsCorner::AdsBtn() {
    eng::Preferences& p = world().prefs();
    // Asked before the set below, which makes the entry exist. Later changes are stored without
    // starting the manager again.
    bool first = !p.has(eng::settings::consent);
    p.set(eng::settings::consent, p.get(eng::settings::consent) == 1 ? 0 : 1);
    if (first)
        if (MobAdsNetwork* manager = MobAdsNetwork::keptFor(world(), "")) manager->InitializeAds();
    showValues();
}

void ParentsCorner::ReminderBtn() {
    const eng::Setting& s = eng::settings::playReminder;
    int next = BreakReminder::minutes(world()) + s.step;
    // Past the longest time the choice wraps round: in steps of 15 up to 45, 45 becomes 60 and
    // goes back to off.
    if (next > s.most) next = s.least;
    world().prefs().set(eng::settings::playReminder, next);
    BreakReminder::restart(world());
    showValues();
}

void ParentsCorner::AfreshBtn() {
    // The second tap clears; once Done, further taps change nothing until the corner is opened
    // again.
    if (m_afresh == Afresh::Asked) {
        shell::Journey::startAfresh(world());
        m_afresh = Afresh::Done;
    } else if (m_afresh == Afresh::Offered) {
        m_afresh = Afresh::Asked;
    }
    showValues();
}

void ParentsCorner::showValues() {
    setText(*soundValue, SoundSwitch::soundOn(world()) ? "On" : "Off");
    setText(*musicValue, musicOn(world()) ? "On" : "Off");
    setText(*adsValue, world().prefs().get(eng::settings::consent) == 1 ? "Allowed" : "Not allowed");
    int m = BreakReminder::minutes(world());
    setText(*reminderValue, m == 0 ? "Off" : std::to_string(m) + " minutes");
    // In the order of the Afresh values, which index this array: Offered 0, Asked 1, Done 2.
    const char* afresh[] = {"Start afresh", "Tap again to clear", "Cleared"};
    setText(*afreshValue, afresh[static_cast<int>(m_afresh)]);
}

}  // namespace frontend
