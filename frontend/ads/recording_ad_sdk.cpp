/*
 * Logs the calls that reach the hooks in public fields and leaves the answers to the test, unless
 * `answer` or `initializeAtOnce` asks for an immediate one. Answers go through the base class, so
 * they reach the caller as queued events.
 */
#include "frontend/ads/recording_ad_sdk.h"

namespace frontend::ads {

std::vector<std::string> RecordingAdSdk::unitsLoaded(AdKind kind) const {
    std::vector<std::string> out;
    for (auto& l : loads)
        if (l.kind == kind) out.push_back(l.unitId);
    return out;
}

// Searches from the newest load backwards; null if that kind was never loaded. The pointer is good
// only until the next load grows `loads`.
const RecordingAdSdk::Load* RecordingAdSdk::lastLoad(AdKind kind) const {
    for (auto it = loads.rbegin(); it != loads.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

void RecordingAdSdk::fillLast(AdKind kind) {
    if (const Load* l = lastLoad(kind)) fill(l->handle);
}

void RecordingAdSdk::failLast(AdKind kind, const std::string& message) {
    if (const Load* l = lastLoad(kind)) failToLoad(l->handle, message);
}

void RecordingAdSdk::onInitialize(bool consent) {
    ++initializeCalls;
    lastConsent = consent;
    if (initializeAtOnce) finishInitialize();
}

void RecordingAdSdk::onLoad(AdHandle h, const AdRequest& r) {
    // Recorded before answering, and with Manual nothing is posted until `fillLast` or `failLast`
    // is called.
    loads.push_back({kindOf(h), h, unitOf(h), r});
    if (answer == Answer::Fill) fill(h);
    else if (answer == Answer::Fail) failToLoad(h, "no fill");
}

void RecordingAdSdk::onShow(AdHandle h) {
    shown.push_back(h);
    post({kindOf(h), h, AdEventType::Opened, {}});
}

void RecordingAdSdk::onBannerVisible(AdHandle, bool visible) { bannerVisible = visible; }

}  // namespace frontend::ads
