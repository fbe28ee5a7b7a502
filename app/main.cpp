// olive: a children's game about making olive oil, from the orchard to the delivery truck.

#include <iostream>

#include "app/game.h"
#include "app/options.h"
#include "app/web.h"

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::parseOptions({argv + 1, argv + argc});
    } catch (const app::UsageError& e) {
        std::cerr << "olive: " << e.what() << "\n";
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
