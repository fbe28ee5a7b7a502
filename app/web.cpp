#include "app/web.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "app/walkthrough.h"
#include "engine/core/behaviour.h"
#include "engine/core/physics.h"
#include "engine/core/preferences.h"
#include "engine/core/riddle.h"
#include "engine/core/world.h"
#include "engine/platform/web.h"
#include "frontend/sound_switch.h"

namespace app {

namespace {

/// What lives for as long as the page: the game and its preferences store.
struct PageGame {
    Session session;
    std::unique_ptr<eng::WebPreferencesStore> store;
};

void frame(void* arg) {
    auto* game = static_cast<PageGame*>(arg);
    const double start = emscripten_get_now();
    std::optional<int> status = game->session.frame();
    // For the measuring tools: the game's own work in each animation frame, by scene, when the
    // page asks for it (window.oliveFrameWork = []).
    EM_ASM(
        {
            if (window.oliveFrameWork) window.oliveFrameWork.push([ UTF8ToString($0), $1 ]);
        },
        game->session.world().sceneName().c_str(), emscripten_get_now() - start);
    // The page's loading cover stays until the first picture is there.
    static bool told = false;
    if (!told && game->session.picturesShown() > 0) {
        told = true;
        EM_ASM({
            if (Module.oliveShown) Module.oliveShown();
        });
    }
    if (!status) return;
    emscripten_cancel_main_loop();
    EM_ASM(
        {
            if (Module.oliveEnded) Module.oliveEnded($0);
        },
        *status);
}

PageGame* g_game = nullptr;

}  // namespace

extern "C" {

/// For the page's tests: where a tap on NAME would land, "X Y USABLE" in drawing pixels of
/// the canvas (USABLE 1 when its button or collider takes presses now, its scene shown), "" when no active
/// object has that name. The same point and check the walkthrough's `tap` uses.
EMSCRIPTEN_KEEPALIVE const char* olive_web_locate(const char* name) {
    static std::string answer;
    answer.clear();
    if (!g_game) return answer.c_str();
    eng::World& world = g_game->session.world();
    if (eng::Object* o = resolveName(world, name)) {
        eng::Vec3 c = o->position();
        if (auto* col = o->get<eng::Collider>()) c = eng::worldBox(*o, *col).center;
        eng::Vec2 p = world.worldToScreen(c);
        // Nothing takes presses before its scene is shown (a start held for its art).
        const bool takes = usable(o) && g_game->session.showsTheScene();
        answer = std::to_string(p.x) + " " + std::to_string(p.y) + " " + (takes ? "1" : "0");
    }
    return answer.c_str();
}

/// For the page's tests: the keys that answer the question NAME's gate shows, as a grown-up
/// would type them, separated by spaces; "" while it shows none.
EMSCRIPTEN_KEEPALIVE const char* olive_web_answer(const char* name) {
    static std::string answer;
    answer.clear();
    if (!g_game) return answer.c_str();
    if (eng::Object* o = resolveName(g_game->session.world(), name))
        for (auto& b : o->behaviours())
            if (auto* riddle = dynamic_cast<const eng::Riddle*>(b.get()))
                for (const std::string& key : riddle->answerTaps()) answer += (answer.empty() ? "" : " ") + key;
    return answer.c_str();
}

/// For the page's tests: the current scene's name.
EMSCRIPTEN_KEEPALIVE const char* olive_web_scene() {
    static std::string answer;
    answer = g_game ? g_game->session.world().sceneName() : "";
    return answer.c_str();
}

/// Another tab stored preferences, and the page wrote them into this game's file: the game
/// takes them in (the sound switch at once, the rest where it is next read).
EMSCRIPTEN_KEEPALIVE void olive_web_preferences_changed() {
    if (!g_game) return;
    eng::World& world = g_game->session.world();
    world.prefs().reload();
    frontend::SoundSwitch::applyStored(world);
}

/// The page's store stopped taking writes (full, or gone): one error line; the settings stay
/// in this game's memory.
EMSCRIPTEN_KEEPALIVE void olive_web_store_failed(const char* reason) {
    if (!g_game) return;
    g_game->session.world().trace().error(std::string("the preferences could not be stored (") + reason +
                                          "); this visit's settings are kept in memory only");
}

/// For the page's tests: game time in seconds.
EMSCRIPTEN_KEEPALIVE double olive_web_time() { return g_game ? g_game->session.world().time() : 0; }

}  // extern "C"

void reportBadAddress(const char* why) {
    EM_ASM(
        {
            if (Module.oliveBadAddress) Module.oliveBadAddress(UTF8ToString($0));
        },
        why);
}

int runInBrowser(Options o) {
    if (!o.sizeGiven) {
        // The window starts at the size of the page's viewport (in CSS pixels; the drawing
        // surface has devicePixelRatio times as many).
        o.width = EM_ASM_INT({ return Math.max(64, window.innerWidth | 0); });
        o.height = EM_ASM_INT({ return Math.max(64, window.innerHeight | 0); });
    }
    // Rasterised art is kept on disk only where a disk lasts: here it would fill memory.
    if (o.artCache.empty()) o.artCache = "off";
    auto* game = new PageGame;  // lives as long as the page
    g_game = game;
    if (std::optional<int> status = game->session.start(o, eng::WebPreferencesStore::folder() / "preferences.txt")) {
        EM_ASM(
            {
                if (Module.oliveEnded) Module.oliveEnded($0);
            },
            *status);
        return *status;
    }
    eng::World& world = game->session.world();
    game->store = std::make_unique<eng::WebPreferencesStore>(world.prefs(), &world.trace());
    // 0 frames a second: the browser's animation frames. Not simulating an infinite loop,
    // so main returns and the page stays responsive.
    emscripten_set_main_loop_arg(frame, game, 0, 0);
    return 0;
}

}  // namespace app

#endif  // __EMSCRIPTEN__
