// olive: a children's game about making olive oil, from the orchard to the delivery truck.

#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/game.h"
#include "app/options.h"
#include "app/web.h"

namespace {

/// Keeps the memory of pictures being made from staying with the process once they are done.
/// A scene load rasterises art in bands on several threads, each a few megabytes; glibc would
/// give every thread an arena of its own and, after the first big block is freed, raise the size
/// it hands out from the heap rather than from the system, so those blocks would stay, unused.
void holdMemoryDown() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // also stops it from rising
#endif
}

}  // namespace

int main(int argc, char** argv) {
    holdMemoryDown();
    app::Options options;
    try {
        options = app::parseOptions({argv + 1, argv + argc});
    } catch (const app::UsageError& e) {
        std::cerr << "olive: " << e.what() << "\n";
#ifdef __EMSCRIPTEN__
        app::reportBadAddress(e.what());  // the page's options are the command line's
#endif
        return 2;
    }
    if (options.help) {
        std::cout << app::usageText();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    return app::runInBrowser(options);
#else
    return app::run(options);
#endif
}
