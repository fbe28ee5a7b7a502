#pragma once
// The process-wide advertising SDK. The app installs one at start from `--ads test|off|fail`;
// tests install their own. The advertising manager asks `current()` for it.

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
/// Installs `sdk` (already attached or attached here to `world`) and returns it.
AdSdk& install(std::unique_ptr<AdSdk> sdk, eng::World& world);
/// The installed SDK, or nullptr.
AdSdk* current();
/// Removes the installed SDK (tests, before their world goes away).
void uninstall();

}  // namespace frontend::ads
