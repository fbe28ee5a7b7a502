#include "engine/platform/web.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include "engine/core/link.h"
#include "engine/core/preferences.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace eng {

void WebPlatform::openLink(const std::string& link) {
    if (!admitLink(link)) return;
    // noopener: the new tab gets no handle on the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, link.c_str());
}

bool WebPlatform::networkReachable() const {
    if (m_online) return *m_online;
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

void WebPlatform::setCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

std::filesystem::path WebPreferencesStore::folder() { return "/olive-data"; }

WebPreferencesStore::WebPreferencesStore(Preferences& prefs, const Trace* trace) {
    // The page's reason, empty when the store opened and was read.
    std::string problem(256, '\0');
    int length = EM_ASM_INT(
        {
            var p = Module.oliveStore ? Module.oliveStore.problem : 'the page opened no store';
            if (!p) return 0;
            stringToUTF8(String(p), $0, $1);
            return Math.min(lengthBytesUTF8(String(p)), $1 - 1);
        },
        problem.data(), static_cast<int>(problem.size()));
    problem.resize(static_cast<std::size_t>(length));
    if (!problem.empty()) {
        if (trace)
            trace->error("the preferences store cannot be used (" + problem +
                         "); this visit's settings are kept in memory only");
        return;
    }
    prefs.onSaved([] { EM_ASM({ Module.oliveStore.saved(); }); });
    EM_ASM({ Module.oliveStore.saved(); });  // what was written before this, and a broken file kept aside
}

}  // namespace eng

namespace {

void pushAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);  // the lifecycle's event watch sees it here, at once
}

}  // namespace

extern "C" {

/// The page was hidden (1) or shown again (0): the app's trip to the background, as SDL's
/// app events report it on phones.
EMSCRIPTEN_KEEPALIVE void olive_web_background(int hidden) {
    if (hidden) {
        pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
        pushAppEvent(SDL_APP_DIDENTERBACKGROUND);
    } else {
        pushAppEvent(SDL_APP_WILLENTERFOREGROUND);
        pushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    }
}

/// The system's back gesture (the page's history entry was popped): the back key, pressed
/// and released, as a phone's back key arrives.
EMSCRIPTEN_KEEPALIVE void olive_web_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
