#pragma once
// The parents' corner of the title screen, behind the grown-ups' gate (whose pass calls
// `Open`): sound on or off (the same setting as the title's sound switch), music on or off,
// personalised advertisements allowed or not ("ConsentSet", changed as easily as it was
// given), the privacy policy, and a play-time reminder: off, 15, 30 or 45 minutes (see
// BreakReminder). Every choice is stored at once. "Start afresh" clears the child's journey,
// its trees and its shelf (shell::Journey), on a second tap, so that one slip loses nothing. Each row's button shows the current value
// and moves to the next one. Close, or the back key, closes the corner.
//
// The behaviour sits on an always-active object; `panel` (inactive while closed) holds the
// board, the rows and the close button; the four *Value fields are the buttons' labels.

#include "engine/core/behaviour.h"

namespace frontend {

class ParentsCorner : public eng::Script<ParentsCorner> {
public:
    eng::ObjectRef panel;
    eng::ObjectRef soundValue, musicValue, adsValue, reminderValue;
    /// The "Start afresh" button's label: it asks again before clearing, then says so.
    eng::ObjectRef afreshValue;

    static void operations(eng::Operations<ParentsCorner>& ops);
    static void fields(eng::Fields<ParentsCorner>& f);

    void Update() override;

    void Open();
    void Close();
    void SoundBtn();
    void MusicBtn();
    void AdsBtn();
    void ReminderBtn();
    void AfreshBtn();

    /// The stored music choice, on when never set.
    static bool musicOn(eng::World& world);

private:
    void showValues();
    enum class Afresh { Offered, Asked, Done } m_afresh = Afresh::Offered;
    bool m_closedByBack = false;  // the exit dialog waits until that back key is let go
};

}  // namespace frontend
