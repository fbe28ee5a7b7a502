#pragma once
// `--ads test`, the desktop stand-in: while the network is reachable every load fills at once
// (without it every load fails, as a real one would) and shows a plainly labelled
// test advertisement built from scene objects on top of everything (sorting order 1000 and
// up). The banner is a strip along the top of the view; interstitials and rewarded
// advertisements cover the screen in a grey frame that looks nothing like the game, with a
// big close button in the top right corner. The objects are kept across scene loads (an
// interstitial is shown just as the next scene is asked for) and follow the camera.

#include <map>

#include "engine/core/object_id.h"
#include "frontend/ads/ad_sdk.h"

namespace eng {
class Object;
}

namespace frontend::ads {

class TestAdSdk : public AdSdk {
public:
    /// Height of the banner strip in world units, measured down from the top of the view.
    /// A standard banner's shape (320 by 50), centred at the window's top edge, clear of the
    /// corners where the game keeps its own buttons.
    static constexpr float kBannerWidth = 5.6f, kBannerHeight = 0.875f;
    static constexpr int kOrder = 1000;

    /// The close button of a full-screen test advertisement was pressed.
    void closeFullScreen(AdHandle h);

protected:
    void onLoad(AdHandle h, const AdRequest& r) override;
    void onShow(AdHandle h) override;
    void onBannerVisible(AdHandle h, bool visible) override;
    void onDestroy(AdHandle h) override;

private:
    eng::Object& buildBanner(AdHandle h);
    eng::Object& buildFullScreen(AdHandle h, bool rewarded);
    eng::Object* objectOf(AdHandle h) const;

    std::map<AdHandle, eng::ObjectId> m_objects;
    std::map<AdHandle, AdKind> m_kinds;
};

}  // namespace frontend::ads
