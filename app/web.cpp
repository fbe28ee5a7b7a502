#include "app/web.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <memory>
#include <optional>

#include "app/game.h"
#include "engine/core/world.h"
#include "engine/platform/web.h"

namespace app {

namespace {

/// What lives for as long as the page: the game and its preferences store.
struct PageGame {
    Session session;
    std::unique_ptr<eng::WebPreferencesStore> store;
};

void frame(void* arg) {
    auto* game = static_cast<PageGame*>(arg);
    std::optional<int> status = game->session.frame();
    game->store->syncIfChanged();
    if (!status) return;
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.oliveEnded) Module.oliveEnded($0); }, *status);
}

}  // namespace

int runInBrowser(Options o) {
    if (!o.sizeGiven) {
        // The window starts at the size of the page's viewport (in CSS pixels; the drawing
        // surface has devicePixelRatio times as many).
        o.width = EM_ASM_INT({ return Math.max(64, window.innerWidth | 0); });
        o.height = EM_ASM_INT({ return Math.max(64, window.innerHeight | 0); });
    }
    auto* game = new PageGame;  // lives as long as the page
    if (std::optional<int> status = game->session.start(o, eng::WebPreferencesStore::folder() / "preferences.txt")) {
        EM_ASM({ if (Module.oliveEnded) Module.oliveEnded($0); }, *status);
        return *status;
    }
    game->store = std::make_unique<eng::WebPreferencesStore>(&game->session.world().trace());
    game->store->syncIfChanged();
    // 0 frames a second: the browser's animation frames. Not simulating an infinite loop,
    // so main returns and the page stays responsive.
    emscripten_set_main_loop_arg(frame, game, 0, 0);
    return 0;
}

}  // namespace app

#endif  // __EMSCRIPTEN__
