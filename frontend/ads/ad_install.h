#pragma once
// The advertising SDK of a World, owned by it (a World service). The app installs one at start
// from `--ads test|off|fail`; tests install their own. The advertising manager asks
// `current(world)` for it.

#include <memory>
#include <string_view>

namespace eng {
class World;
}

namespace frontend::ads {

class AdSdk;

/// Installs the stand-in for `mode` ("test", "off" or "fail") attached to `world`. False, with
/// nothing changed, for any other mode.
bool install(std::string_view mode, eng::World& world);
/// Installs `sdk` for `world`, attached to it, in place of any earlier one, and returns it.
AdSdk& install(std::unique_ptr<AdSdk> sdk, eng::World& world);
/// The SDK installed for `world`, or nullptr.
AdSdk* current(eng::World& world);
/// Removes the SDK of `world` (it goes with the World in any case).
void uninstall(eng::World& world);

}  // namespace frontend::ads
