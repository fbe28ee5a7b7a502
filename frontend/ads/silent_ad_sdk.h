#pragma once
// `--ads off`: initializes, accepts every request and never fills one, so nothing is shown.

#include "frontend/ads/ad_sdk.h"

namespace frontend::ads {

class SilentAdSdk : public AdSdk {};

}  // namespace frontend::ads
