#pragma once
// Showing the interstitial between scenes. Scene scripts ask for it here and never name the
// advertising: the advertising manager of the title screen implements Interstitials and signs
// itself in with its World while it is the one kept for the run.

#include <string_view>

namespace eng {
class World;
}

namespace shell {

class Interstitials {
public:
    /// Shows the loaded full-screen advertisement between two scenes; nothing when none is loaded.
    virtual void showInterstitial() = 0;
    /// Opens the game's page in the store (the rating the closing scene asks for).
    virtual void openStorePage() = 0;
    /// False where the device has nowhere to show that page: the way to it is hidden.
    virtual bool hasStorePage() = 0;

protected:
    ~Interstitials() = default;
};

/// Signs `provider` in for `world`; nullptr signs the current one out.
void signInInterstitials(eng::World& world, Interstitials* provider);

/// The provider signed in for `world`. None when the run started in a later scene (the --scene
/// option); then, unless `who` is empty, one error line names the step: "`who`: no advertising
/// manager (MobAdsNetwork) in this run".
Interstitials* interstitialsFor(eng::World& world, std::string_view who);

/// Shows an interstitial through interstitialsFor(world, who); false when there is no provider.
bool showInterstitialFrom(eng::World& world, std::string_view who);

}  // namespace shell
