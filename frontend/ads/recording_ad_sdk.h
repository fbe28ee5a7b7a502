#pragma once
// The SDK for tests: remembers what the manager asked for and answers only when the test says
// so, or at once when `answer` says to fill or to fail every load.

#include <string>
#include <vector>

#include "frontend/ads/ad_sdk.h"

namespace frontend::ads {

class RecordingAdSdk : public AdSdk {
public:
    enum class Answer { Manual, Fill, Fail };
    struct Load {
        AdKind kind;
        AdHandle handle;
        std::string unitId;
        AdRequest request;
    };

    Answer answer = Answer::Manual;
    bool initializeAtOnce = false;

    int initializeCalls = 0;
    bool lastConsent = false;
    std::vector<Load> loads;
    std::vector<AdHandle> shown;
    std::vector<AdHandle> destroyed;
    bool bannerVisible = false;

    /// Loads of one kind, by unit id, in order.
    std::vector<std::string> unitsLoaded(AdKind kind) const;
    const Load* lastLoad(AdKind kind) const;

    // What the test makes the SDK report; each becomes an event for the next drain.
    void finishInitialize() { post({AdKind::Sdk, 0, AdEventType::Initialized, {}}); }
    void fillLast(AdKind kind);
    void failLast(AdKind kind, const std::string& message);
    /// The advertisement on screen is closed, with or without a reward.
    void close(AdHandle h, bool rewardEarned = false) { finishShow(h, rewardEarned); }

protected:
    void onInitialize(bool consent) override;
    void onLoad(AdHandle h, const AdRequest& r) override;
    void onShow(AdHandle h) override;
    void onBannerVisible(AdHandle h, bool visible) override;
    void onDestroy(AdHandle h) override { destroyed.push_back(h); }
};

}  // namespace frontend::ads
