#pragma once
// The "leave the game?" dialog of the title screen, opened by the back key. It is shown and
// hidden by moving its object: to (0, 0, 0) when shown, to (10, 0, 0) when sent away. While
// it shows, its modal dimmer holds every press behind it; it opens over the title screen and
// over the consent panel, never over another panel. No gives the title screen's buttons back
// as they were when the dialog opened.

#include "engine/core/behaviour.h"

namespace frontend {

class ExitDialog : public eng::Script<ExitDialog> {
public:
    /// The back key may open the dialog in `world` (true until cleared). The title screen
    /// clears it while its privacy policy panel is open.
    static bool& exitcheck(eng::World& world);

    eng::ObjectRef start_Privacy;
    eng::ObjectRef privacy_Policy;
    /// The consent panel, the one panel the dialog may open over.
    eng::ObjectRef consentPanel;

    static void operations(eng::Operations<ExitDialog>& ops);
    static void fields(eng::Fields<ExitDialog>& f);

    void Start() override { exitcheck(world()) = true; }
    void Update() override;

    void BtnYes();
    void BtnNo();

    bool shown() const;

private:
    void setShown(bool on);
    bool m_playWas = true, m_privacyWas = true;
};

}  // namespace frontend
