// The window on a real X server (an Xvfb of the test's own): a click that arrives as the
// window gets the focus back, as the first tap after a minimise does, reaches the game.

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/platform/window.h"
#include "tests/support/test_world.h"
#include "tests/support/xvfb.h"

// Last: Xlib's macros (None, Bool, Button1, ...) would spoil the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using Type = eng::PointerEvent::Type;

using test::ScopedEnv;
using test::Xvfb;

}  // namespace

TEST(WindowFocus, TheClickThatBringsTheWindowBackIsATap) {
    Xvfb server;
    ASSERT_FALSE(server.display().empty()) << "no Xvfb could be started (tools/install-deps.sh installs xvfb)";
    ScopedEnv display("DISPLAY", server.display()), driver("SDL_VIDEODRIVER", "x11");
    std::vector<Type> got;
    {
        eng::Window window(320, 180, "focus");
        test::TestWorld t;
        auto drain = [&] {
            window.pollEvents(t.world);
            std::vector<Type> types;
            for (const eng::PointerEvent& e : t.world.input().take()) types.push_back(e.type);
            return types;
        };
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_RenderGetWindow(window.renderer()), &wm)) << SDL_GetError();
        Display* x = wm.info.x11.display;
        ::Window w = wm.info.x11.window;
        XSync(x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        drain();
        // Away (another window took the focus), then back with a click, as a click on a
        // minimised window's entry or on the window itself brings it back.
        XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(x, False);
        drain();
        XSetInputFocus(x, w, RevertToParent, CurrentTime);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent e{};
            e.xbutton.type = type;
            e.xbutton.display = x;
            e.xbutton.window = w;
            e.xbutton.root = DefaultRootWindow(x);
            e.xbutton.x = 100;
            e.xbutton.y = 50;
            e.xbutton.button = Button1;
            e.xbutton.same_screen = True;
            XSendEvent(x, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        }
        XSync(x, False);
        for (int i = 0; i < 20 && got.size() < 2; ++i) {
            for (Type type : drain()) got.push_back(type);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<Type> taps;
    for (Type type : got)
        if (type != Type::Cancel && type != Type::Move) taps.push_back(type);
    EXPECT_EQ(taps, (std::vector<Type>{Type::Down, Type::Up}))
        << "the first click after the focus came back was dropped";
}
