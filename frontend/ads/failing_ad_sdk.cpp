/*
 * Answers every load at once with a FailedToLoad event carrying a fixed message.
 */
#include "frontend/ads/failing_ad_sdk.h"

namespace frontend::ads {

void FailingAdSdk::onLoad(AdHandle h, const AdRequest&) {
    failToLoad(h, "Network error: no advertisement could be fetched");
}

}  // namespace frontend::ads
