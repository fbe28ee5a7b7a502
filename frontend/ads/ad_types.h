#pragma once
// Plain data that passes between the advertising manager and an advertising SDK.

#include <cstdint>
#include <map>
#include <string>

namespace frontend::ads {

/// An SDK object (banner, interstitial or rewarded advertisement); 0 is none.
using AdHandle = std::uint32_t;

enum class AdKind { Sdk, Banner, Interstitial, Rewarded };

enum class AdEventType {
    Initialized,  ///< the SDK finished initializing (kind Sdk, handle 0)
    Loaded,
    FailedToLoad,  ///< `message` says why
    Opened,
    FailedToShow,  ///< rewarded only; `message` says why
    Closed,
    LeftApplication,
    Rewarded,  ///< the user earned the reward
};

/// What every load takes. Every request of this game is marked as directed at children.
struct AdRequest {
    std::string keyword;
    std::map<std::string, std::string> extras;  ///< network extras, e.g. "npa" = "1"
    bool childDirected = true;
};

struct AdEvent {
    AdKind kind = AdKind::Sdk;
    AdHandle handle = 0;
    AdEventType type = AdEventType::Initialized;
    std::string message;
};

const char* kindName(AdKind k);
const char* eventName(AdEventType t);

}  // namespace frontend::ads
