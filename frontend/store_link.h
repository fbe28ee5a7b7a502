#pragma once
// The link that shows the game's page in the store: the app store's own market:// link where
// the device has a store, the store's https page (set in the scene data) anywhere else. A page
// that is not https counts as none. An empty link means there is nowhere to send a grown-up,
// and the buttons that would go there are hidden.

#include <string>

namespace eng {
class World;
}

namespace frontend {

/// `storeId`: the game's id in the store; `webPage`: its https page. "" when neither serves.
std::string storeLink(eng::World& world, const std::string& storeId, const std::string& webPage);

}  // namespace frontend
