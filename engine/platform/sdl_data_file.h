#pragma once
// The data file reader over SDL's file functions (SDL_RWops): a folder on the desktop, the
// browser's preloaded files, an app package's assets on a phone.

namespace eng {

/// Makes readDataFile read through SDL. Called once at start-up, before any thread reads.
void useSdlDataFiles();

}  // namespace eng
