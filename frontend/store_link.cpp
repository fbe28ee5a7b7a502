#include "frontend/store_link.h"

#include "engine/core/platform.h"
#include "engine/core/world.h"

namespace frontend {

std::string storeLink(eng::World& world, const std::string& storeId, const std::string& webPage) {
    if (world.platform().hasAppStore() && !storeId.empty()) return "market://details?id=" + storeId;
    // A browser given a market:// link opens a blank tab; only a real page will do.
    if (webPage.rfind("https://", 0) == 0 && webPage.size() > 8) return webPage;
    return "";
}

}  // namespace frontend
