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

// Last: Xlib's macros (None, Bool, Button1, ...) would spoil the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using Type = eng::PointerEvent::Type;

/// An Xvfb server on the first free display of OLIVE_DISPLAYS (default 50 to 99), stopped
/// by its pid at the end.
class Xvfb {
public:
    Xvfb() {
        std::istringstream candidates(std::getenv("OLIVE_DISPLAYS") ? std::getenv("OLIVE_DISPLAYS") : "");
        std::vector<int> numbers;
        for (int n; candidates >> n;) numbers.push_back(n);
        if (numbers.empty())
            for (int n = 50; n <= 99; ++n) numbers.push_back(n);
        for (int n : numbers) {
            const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            std::error_code ec;
            if (std::filesystem::exists(socket, ec)) continue;  // another server's
            std::string display = ":";  // appended: GCC 12 warns wrongly about ":" + std::to_string(n)
            display += std::to_string(n);
            pid_t pid = ::fork();
            if (pid == 0) {
                std::freopen("/dev/null", "w", stderr);
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100 && !std::filesystem::exists(socket, ec); ++i) {
                if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid > 0 && std::filesystem::exists(socket, ec)) {
                m_pid = pid;
                m_display = display;
                return;
            }
            if (pid > 0) ::kill(pid, SIGTERM), ::waitpid(pid, nullptr, 0);
        }
    }
    ~Xvfb() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

/// Sets an environment variable for the scope, then puts back what was there.
struct ScopedEnv {
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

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
