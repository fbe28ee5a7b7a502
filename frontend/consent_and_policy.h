#pragma once
// The consent panel (may advertising be personalised?) and a privacy-policy panel. The answer
// is stored under "ConsentSet": 1 accepted, 0 declined; either answer starts the advertising.

#include "engine/core/behaviour.h"

namespace frontend {

class ConsentAndPolicy : public eng::Script<ConsentAndPolicy> {
public:
    eng::ObjectRef consentPanel;
    eng::ObjectRef privacyPanel;

    static void operations(eng::Operations<ConsentAndPolicy>& ops);
    static void fields(eng::Fields<ConsentAndPolicy>& f);

    void Start() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

private:
    void initializeAds();
};

}  // namespace frontend
