// SDL events as the game's input sees them, checked with hand-made events.

#include "engine/platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/window.h"
#include "tests/support/test_world.h"

namespace {

using Type = eng::PointerEvent::Type;

// Zeroing the whole event first gives the fields not set here a known value. The which field tells
// a real mouse from one SDL derives from touches, which carries SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as coordinates. The
// default device can be any id other than SDL_MOUSE_TOUCHID, which marks touches SDL derives from
// the mouse.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id, SDL_TouchID device = 3) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = device;
    return e;
}

// The repeat field stays 0, so the event looks like a first press and not an auto-repeat.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

}  // namespace

// One physical touch can reach the program both as a finger event and as a mouse event made from
// it. Accepting both would give the game two presses, so the derived one must yield nothing, in
// either direction.
TEST(SdlInput, EventsBecomePointerEventsInDrawingPixelsAndTouchMadeMouseIsDropped) {
    // A high-density window: 640x360 window coordinates over 1280x720 pixels.
    eng::PixelMapping hiDpi{2, 2, 1280, 720};
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<eng::PointerEvent> expected;
    };
    // Mouse positions are multiplied by the scale: (100, 50) times 2 is (200, 100). Finger
    // fractions are multiplied by the pixel size: (0.5, 0.25) of 1280x720 is (640, 180). Finger
    // numbers are SDL's id plus one, so id 0 becomes 1 and id 4 becomes 5, which keeps 0 for the
    // mouse.
    const Case cases[] = {
        {"left button down", mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), eng::PointerEvent{Type::Down, {200, 100}, 0}},
        {"left button up", mouseButton(SDL_MOUSEBUTTONUP, 320, 180), eng::PointerEvent{Type::Up, {640, 360}, 0}},
        {"mouse motion", mouseMotion(10, 20), eng::PointerEvent{Type::Move, {20, 40}, 0}},
        {"right button", mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT), std::nullopt},
        {"mouse down made from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         std::nullopt},
        {"mouse up made from a touch", mouseButton(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         std::nullopt},
        {"motion made from a touch", mouseMotion(10, 20, SDL_TOUCH_MOUSEID), std::nullopt},
        {"finger down", finger(SDL_FINGERDOWN, 0.5f, 0.25f, 0), eng::PointerEvent{Type::Down, {640, 180}, 1}},
        {"finger motion", finger(SDL_FINGERMOTION, 1, 1, 4), eng::PointerEvent{Type::Move, {1280, 720}, 5}},
        {"finger up", finger(SDL_FINGERUP, 0, 0, 4), eng::PointerEvent{Type::Up, {0, 0}, 5}},
        {"touch made from the mouse", finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID), std::nullopt},
        {"a key", key(SDL_KEYDOWN, SDLK_SPACE), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<eng::PointerEvent> got = eng::pointerEventFrom(c.event, hiDpi);
        // An assertion and not an expectation, because the comparisons below dereference both
        // optionals. After it, an empty result means that none was expected either.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->type, c.expected->type) << c.what;
        EXPECT_EQ(got->screen, c.expected->screen) << c.what;
        EXPECT_EQ(got->finger, c.expected->finger) << c.what;
    }
}

TEST(SdlInput, EscapeAndTheDeviceBackKeyAreTheBackKey) {
    EXPECT_TRUE(eng::isBackKeyEvent(key(SDL_KEYDOWN, SDLK_ESCAPE)));
    EXPECT_TRUE(eng::isBackKeyEvent(key(SDL_KEYUP, SDLK_ESCAPE)));
    EXPECT_TRUE(eng::isBackKeyEvent(key(SDL_KEYDOWN, SDLK_AC_BACK)));
    EXPECT_FALSE(eng::isBackKeyEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE)));
    // SDL_Event is a union, so the key fields mean nothing in a mouse event and its type has to
    // rule it out.
    EXPECT_FALSE(eng::isBackKeyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)));
}

// A frame samples the key only once, so a press and release that both fall between two samples
// would be lost if just the current state were kept. BackKey has to remember the press until a
// frame has taken it.
TEST(SdlInput, TheBackKeyCountsAsHeldOnEveryFrameItIsDownAndOnceForAQuickTap) {
    // Each step: what happens before a frame ('d' press, 'u' release), and whether that frame
    // sees the key held.
    struct Step {
        const char* keys;
        bool held;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the quick tap, "du" leaves the key up, yet the next frame sees it held and the one after
    // does not. In "dud" the second press is still down, so the key stays held until the "u".
    // Repeated presses need no matching number of releases.
    const Case cases[] = {
        {"held over frames", {{"d", true}, {"", true}, {"", true}, {"u", false}, {"", false}}},
        {"tapped between frames", {{"du", true}, {"", false}}},
        {"auto-repeat while held", {{"d", true}, {"d", true}, {"dd", true}, {"u", false}}},
        {"release without press", {{"u", false}}},
        {"tapped twice", {{"dud", true}, {"", true}, {"u", false}}},
    };
    for (const Case& c : cases) {
        eng::BackKey back;
        int frame = 0;
        for (const Step& s : c.steps) {
            for (const char* k = s.keys; *k; ++k) *k == 'd' ? back.press() : back.release();
            // Called exactly once per step, including steps without key events, because taking the
            // state also uses up a remembered tap.
            EXPECT_EQ(back.takeFrameState(), s.held) << c.what << ", frame " << frame;
            ++frame;
        }
    }
}

namespace {
// The window id is left at 0, which is enough for code that looks only at the event kind. A test
// that sends the event through a real window has to fill it in.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
}  // namespace

TEST(SdlInput, LosingFocusOrGoingAwayEndsEveryPress) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool ends;
    };
    // Only the three events after which a release may never arrive end a press. The pointer
    // leaving the window does not, and the mouse release checks that an event of another type is
    // not read as a window event.
    const Case cases[] = {
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), true},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {"the pointer left the window", windowEvent(SDL_WINDOWEVENT_LEAVE), false},
        {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), false},
        {"a button let go", mouseButton(SDL_MOUSEBUTTONUP, 1, 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::endsEveryPress(c.event), c.ends) << c.what;
}

// Pressed in the window, released in another one: the window's own event path hands the
// game a cancel, so nothing stays pressed once the window is left.
TEST(SdlInput, AWindowThatLosesFocusCancelsThePressAndTheBackKey) {
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::Window window(320, 180, "focus");
    test::TestWorld t;
    // Taking the events also empties the queue, so each call returns only what arrived since the
    // one before.
    auto types = [&] {
        std::vector<Type> got;
        for (const eng::PointerEvent& e : t.world.input().take()) got.push_back(e.type);
        return got;
    };
    window.pollEvents(t.world);  // what opening the window brought
    // The result is thrown away, so that events from opening the window cannot mix with the checks
    // below.
    types();
    // SDL_PushEvent copies the event into its queue, so passing the address of the loop variable
    // is fine. Neither press gets a release.
    for (SDL_Event e : {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), key(SDL_KEYDOWN, SDLK_ESCAPE)}) SDL_PushEvent(&e);
    EXPECT_TRUE(window.pollEvents(t.world).backHeld);
    // Escape shows up only in backHeld and adds no pointer event.
    EXPECT_EQ(types(), std::vector<Type>{Type::Down});
    SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The helper leaves the id at 0, which SDL gives to no window, so the event has to be
    // addressed before it is pushed.
    lost.window.windowID = SDL_GetWindowID(SDL_GetMouseFocus());
    SDL_PushEvent(&lost);
    EXPECT_FALSE(window.pollEvents(t.world).backHeld) << "the Escape key's release will not come either";
    // The press ends as a Cancel and not as an Up, so the game can tell it from a finished tap.
    EXPECT_EQ(types(), std::vector<Type>{Type::Cancel});
}
