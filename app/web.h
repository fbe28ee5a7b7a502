#pragma once
// The game in a browser page: the same options as the command line (the page turns its URL
// options into them), frames from the browser's animation frames.

#include "app/options.h"

namespace app {

/// Starts the game in the page and returns at once; the browser runs its frames from then
/// on. The exit status when it cannot start.
int runInBrowser(Options options);

/// An option of the page's address the game cannot use: the page shows `why` (which names the
/// option and what it takes) instead of the game.
void reportBadAddress(const char* why);

}  // namespace app
