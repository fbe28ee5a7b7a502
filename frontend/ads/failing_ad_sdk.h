#pragma once
// `--ads fail`: initializes, then every load fails with a message, as an SDK does offline.

#include "frontend/ads/ad_sdk.h"

namespace frontend::ads {

class FailingAdSdk : public AdSdk {
protected:
    void onLoad(AdHandle h, const AdRequest& r) override;
};

}  // namespace frontend::ads
