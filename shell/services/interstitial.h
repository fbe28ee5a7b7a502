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

/// The run started past the title screen (the --scene option, `?scene=` in the browser), whose
/// scene holds the advertising manager: the steps that find none are expected to, and say so
/// in a `log` line instead of an error.
void startedPastTitle(eng::World& world);

/// One line naming a step that found no advertising manager, unless `who` is empty: "`who`: no
/// advertising manager (MobAdsNetwork) in this run", a `log` line in a run started past the
/// title screen, an `error` line otherwise.
void reportNoManager(eng::World& world, std::string_view who);

/// The provider signed in for `world`. None when the run started in a later scene (the --scene
/// option); then reportNoManager(world, who).
Interstitials* interstitialsFor(eng::World& world, std::string_view who);

/// Shows an interstitial through interstitialsFor(world, who); false when there is no provider.
bool showInterstitialFrom(eng::World& world, std::string_view who);

}  // namespace shell
