#pragma once
// The consent panel (may advertising be personalised?) and a privacy-policy panel. The answer
// is stored under "ConsentSet": 1 accepted, 0 declined; either answer starts the advertising.
//
// The question is a grown-up's: the panel opens only through `consentGate`, the grown-ups'
// gate of the "For grown-ups" step that follows the privacy notice (`AskGrownUp`), and on
// the first title start of a later run while no answer is stored. A child who closes the
// gate plays on; until a grown-up has answered, nothing of the advertising starts, so no
// request leaves the device and no banner shows.

#include "engine/core/behaviour.h"

namespace frontend {

class ConcentAndPolicy : public eng::Script<ConcentAndPolicy> {
public:
    eng::ObjectRef consentPanel;
    eng::ObjectRef privacyPanel;
    /// The grown-ups' gate in front of the panel; its pass calls `ShowConsent`.
    eng::ObjectRef consentGate;

    /// True once a grown-up has answered (here or in the parents' corner).
    static bool answered(eng::World& world);

    static void operations(eng::Operations<ConcentAndPolicy>& ops);
    static void fields(eng::Fields<ConcentAndPolicy>& f);

    void Start() override;
    /// The "For grown-ups" step: opens the gate in front of the consent panel.
    void AskGrownUp();
    /// The gate passed: the consent panel shows.
    void ShowConsent();
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

private:
    void initializeAds();
};

}  // namespace frontend
