#include "engine/platform/lifecycle.h"

#include <SDL.h>

#include "engine/core/audio.h"

namespace eng {

AppLifecycle::AppLifecycle(Audio& audio) : m_audio(audio) { SDL_AddEventWatch(&AppLifecycle::watch, this); }

AppLifecycle::~AppLifecycle() { SDL_DelEventWatch(&AppLifecycle::watch, this); }

int AppLifecycle::watch(void* self, SDL_Event* e) {
    static_cast<AppLifecycle*>(self)->handle(*e);
    return 0;  // the return value of a watch is ignored; the event stays in the queue
}

bool AppLifecycle::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        // Both arrive on the way out; only the first one pauses.
        if (!m_background.exchange(true)) {
            m_leaving = true;
            m_audio.setSilenced(Silence::Background, true);
        }
        return true;
    case SDL_APP_WILLENTERFOREGROUND:
        return true;  // not back yet: the app may still be covered
    case SDL_APP_DIDENTERFOREGROUND:
        if (m_background.exchange(false)) m_audio.setSilenced(Silence::Background, false);
        return true;
    default:
        return false;
    }
}

void AppLifecycle::send(bool toBackground) {
    const Uint32 types[2][2] = {{SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND},
                                {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}};
    for (Uint32 type : types[toBackground ? 1 : 0]) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        handle(e);
    }
}

}  // namespace eng
