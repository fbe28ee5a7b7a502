/*
 * Hands links that admitLink accepts to SDL and switches its cursor; a link SDL fails to open
 * leaves an error line only while a World is attached.
 */
#include "engine/platform/desktop.h"

#include <SDL.h>

#include "engine/core/link.h"
#include "engine/core/world.h"

namespace eng {

void DesktopPlatform::openLink(const std::string& link) {
    if (!admitLink(link)) return;
    if (SDL_OpenURL(link.c_str()) != 0)
        if (World* w = attachedWorld())
            w->trace().error("cannot open the link '" + printableLink(link) + "': " + SDL_GetError());
}

void DesktopPlatform::setCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace eng
