/*
 * Reads a walkthrough script into a list of actions and plays it as input, one step() a frame.
 * step() hands the current action to its handler, which keeps its place in m_phase and m_time
 * between frames and calls next() when done. Handlers that depend on the game's state go through
 * waitFor(), which lets them act, keeps them waiting, skips ahead in lenient mode or records a
 * failure. Once m_failure is set, no further action is played. The name and readiness tests here
 * also serve the random player.
 */
#include "app/walkthrough.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/behaviour.h"
#include "engine/core/button.h"
#include "engine/core/errors.h"
#include "engine/core/numbers.h"
#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/quote.h"
#include "engine/core/riddle.h"
#include "engine/core/world.h"
#include "engine/platform/lifecycle.h"

namespace app {

using eng::DataError;

/// The largest walkthrough read; a script of the whole game is a few kilobytes.
constexpr std::uintmax_t kMostBytes = 1 << 20;
/// The longest wait, as the longest run `--seconds` takes.
constexpr float kMostWaitSeconds = 1e7f;

// Infinities and NaN are refused here because later range tests would not catch NaN: it compares
// false with both ends.
static float number(const std::string& s, const std::string& where) {
    std::optional<float> v = eng::parseFloat(s);
    if (!v || !std::isfinite(*v)) throw DataError(where + ": expected a number, got " + eng::quoted(s));
    return *v;
}

std::vector<Action> parseWalkthrough(const std::string& text, const std::string& file) {
    std::vector<Action> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message, and in Action::line, is
        // the line's own place in the file.
        ++n;
        // The rest of the line goes wherever the '#' stands, and the words are then split at white
        // space, so a name in a script can hold neither. The split also drops the carriage return
        // of a Windows line ending.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        std::string where = file + ":" + std::to_string(n);
        // `count` includes the verb. It must run before w[1] or w[2] is read, since it is what
        // proves those words exist; in the branches below the comma operator keeps that order.
        auto want = [&](std::size_t count, const char* form) {
            if (w.size() != count) throw DataError(where + ": expected '" + form + "'");
            for (std::size_t i = 1; i < w.size(); ++i)
                if (w[i].size() > eng::kMostNameBytes)
                    throw DataError(where + ": " + eng::quoted(w[i]) + " is longer than any object's name (" +
                                    std::to_string(eng::kMostNameBytes) + " bytes)");
        };
        // Starts as a wait of 0 s with empty names; each branch sets only the fields its verb
        // uses.
        Action a{Action::Kind::Wait, {}, {}, 0, 0, 0, n};
        const std::string& verb = w[0];
        if (verb == "tap") want(2, "tap NAME"), a.kind = Action::Kind::Tap, a.name = w[1];
        else if (verb == "drag")
            want(3, "drag NAME TARGET"), a.kind = Action::Kind::Drag, a.name = w[1], a.target = w[2];
        else if (verb == "press" || verb == "move") {
            want(3, verb == "press" ? "press X Y" : "move X Y");
            a.kind = verb == "press" ? Action::Kind::Press : Action::Kind::Move;
            // These are world coordinates, not pixels; pointerAt() converts them when the action
            // is played.
            a.x = number(w[1], where);
            a.y = number(w[2], where);
        } else if (verb == "release") want(1, "release"), a.kind = Action::Kind::Release;
        else if (verb == "back") want(1, "back"), a.kind = Action::Kind::Back;
        else if (verb == "background") want(1, "background"), a.kind = Action::Kind::Background;
        else if (verb == "foreground") want(1, "foreground"), a.kind = Action::Kind::Foreground;
        else if (verb == "wait") {
            want(2, "wait S");
            a.seconds = number(w[1], where);
            if (a.seconds < 0 || a.seconds > kMostWaitSeconds)
                throw DataError(where + ": wait needs a number of seconds from 0 to 10000000, got " +
                                eng::quoted(w[1]));
        } else if (verb == "until" && w.size() == 3 && w[1] == "scene")
            want(3, "until scene NAME"), a.kind = Action::Kind::UntilScene, a.name = w[2];
        else if (verb == "until" && w.size() == 3 && w[1] == "enabled")
            want(3, "until enabled NAME"), a.kind = Action::Kind::UntilEnabled, a.name = w[2];
        else if (verb == "answer") want(2, "answer NAME"), a.kind = Action::Kind::Answer, a.name = w[1];
        else throw DataError(where + ": unknown action " + eng::quoted(line));
        out.push_back(a);
    }
    return out;
}

std::vector<Action> loadWalkthrough(const std::string& path) {
    // Looked at before it is opened: opening a pipe would wait for a writer, and a device
    // or a huge file would never end.
    const std::string refused = "--play " + path + ": ";
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec) throw DataError(refused + "cannot be read: " + ec.message());
    if (std::filesystem::is_directory(status)) throw DataError(refused + "a folder, not a walkthrough file");
    if (!std::filesystem::is_regular_file(status))
        throw DataError(refused + "a device or a pipe, not a walkthrough file");
    // The size is asked for first, so `ec` is fresh when tested. A failed query returns the
    // largest value of the type and is refused by either half.
    if (std::filesystem::file_size(path, ec) > kMostBytes || ec)
        throw DataError(refused + "larger than 1 MB, not a walkthrough");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(refused + "cannot be read: " + std::strerror(errno));
    // Room for one byte more than the limit: if the file has grown since its size was taken, that
    // extra byte shows it without reading on to the end.
    std::string text(kMostBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with eof and fail set, which is the normal
    // case; only bad() means a real read error.
    if (in.bad()) throw DataError(refused + "cannot be read to its end");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMostBytes) throw DataError(refused + "larger than 1 MB, not a walkthrough");  // it grew
    return parseWalkthrough(text, path);
}

// A name that ends in a slash and a whole number means that child, counted from 1, of whatever the
// part before it names. "Tree/3/2" first resolves "Tree/3", the third child of Tree, then takes
// the second child of that. Any other ending, such as "Tree/Leaf", is looked up whole by
// World::find. The result is null when nothing fits, so callers must test it.
eng::Object* resolveName(eng::World& world, const std::string& name) {
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash + 1 < name.size()) {
        int k = 0;
        std::string digits = name.substr(slash + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        if (ec == std::errc{} && end == digits.data() + digits.size()) {
            eng::Object* parent = resolveName(world, name.substr(0, slash));
            // A sign is parsed too, so "Tree/-1" arrives here as k = -1 and is refused along with
            // 0 and numbers past the last child.
            if (!parent || k < 1 || k > parent->childCount()) return nullptr;
            eng::Object* c = world.get(parent->children()[static_cast<std::size_t>(k - 1)]);
            return c && c->activeInHierarchy() ? c : nullptr;
        }
    }
    return world.find(name);
}

// Takes null, so the result of resolveName() can be passed straight in. An object without a Button
// needs only an enabled collider; one with a Button needs that enabled as well.
bool usable(const eng::Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* c = o->get<eng::Collider>();
    if (!c || !c->enabled) return false;
    auto* b = o->behaviour<eng::Button>();
    return !b || b->enabled();
}

// While something is lifted, a place it can be dropped on counts even if its own Button is
// disabled. Without a lifted thing this is the same as usable().
bool tappable(eng::World& world, const eng::Object* o) {
    if (usable(o)) return true;
    eng::Behaviour* lifted = world.pressClaimant();
    if (!o || !lifted || !o->activeInHierarchy()) return false;
    auto* c = o->get<eng::Collider>();
    return c && c->enabled && eng::World::isDropTarget(lifted->object(), *o);
}

eng::Vec2 WalkthroughPlayer::screenOf(eng::World& world, eng::Object& obj) const {
    eng::Vec3 c = obj.position();
    if (auto* col = obj.get<eng::Collider>()) c = eng::worldBox(obj, *col).center;
    return world.worldToScreen(c);
}

// True only on a frame where `ready` holds, and the caller then acts in that same frame. On false
// the caller must return at once, because the current action may have changed. The limit has to be
// exceeded: with a patience of 2 s and dt 0.5, the fifth unready frame (2.5 s) is the first to
// give up. Giving up drops the action in lenient mode and otherwise ends the walkthrough with a
// message.
bool WalkthroughPlayer::waitFor(eng::World& world, float dt, bool ready, const std::string& what) {
    if (ready) {
        m_waited = 0;
        return true;
    }
    m_waited += dt;
    if (m_lenient && skipToReady(world)) return false;
    if (m_waited > m_patience && m_lenient) {
        m_waited = 0;
        next();
    } else if (m_waited > m_patience) {
        const Action& a = m_actions[m_index];
        m_failure = m_file + ":" + std::to_string(a.line) + ": gave up waiting for " + what + " (scene " +
                    world.sceneName() + ")";
    }
    return false;
}

// Finds a later action that can be played now and makes it current, dropping those between. With
// "tap A", "wait 1", "tap B", where A cannot be tapped but B can, it jumps to B and the wait is
// lost. A named action that is not ready is passed over; an action of another kind ends the
// search.
bool WalkthroughPlayer::skipToReady(eng::World& world) {
    using K = Action::Kind;
    for (std::size_t j = m_index + 1; j < m_actions.size(); ++j) {
        const Action& a = m_actions[j];
        if (a.kind == K::Wait || a.kind == K::UntilScene) continue;
        bool named = a.kind == K::Tap || a.kind == K::Drag || a.kind == K::UntilEnabled;
        if (!named) return false;  // a raw pointer action is only played in its turn
        eng::Object* o = resolveName(world, a.name);
        bool ready = a.kind == K::Tap ? tappable(world, o) : usable(o);
        if (ready && (a.kind != K::Drag || resolveName(world, a.target))) {
            m_index = j;
            // The stuck action may have been halfway through its phases, as dragByTaps() is when
            // it waits for its target; the new one must start from its first.
            m_phase = 0;
            m_time = m_waited = 0;
            return true;
        }
    }
    return false;
}

// False means the walkthrough has failed; a finished one keeps returning true.
bool WalkthroughPlayer::step(eng::World& world, float dt) {
    using K = Action::Kind;
    // Done before the early returns, so a back press lasts one frame even when it was the script's
    // last action.
    world.input().setBackHeld(false);
    if (!m_failure.empty()) return false;
    if (finished()) return true;
    const Action& a = m_actions[m_index];
    switch (a.kind) {
    case K::Tap:
        tap(world, a, dt);
        break;
    case K::Drag:
        drag(world, a, dt);
        break;
    case K::Press:
    case K::Move:
        pointerAt(world, a);
        break;
    case K::Release:
        release(world);
        break;
    case K::Back:
        back(world);
        break;
    case K::Background:
    case K::Foreground:
        sendToBackground(a);
        break;
    case K::Wait:
        wait(a, dt);
        break;
    case K::UntilScene:
        untilScene(world, a, dt);
        break;
    case K::UntilEnabled:
        untilEnabled(world, a, dt);
        break;
    case K::Answer:
        answer(world, a, dt);
        break;
    }
    return m_failure.empty();
}

void WalkthroughPlayer::push(eng::World& world, eng::PointerEvent::Type type, eng::Vec2 screen) {
    world.input().push({type, screen, 0});
}

// Down over the object once it can be pressed, up on the next frame; when the tap sent a
// lifted thing to it, on once that thing has arrived.
void WalkthroughPlayer::tap(eng::World& world, const Action& a, float dt) {
    using T = eng::PointerEvent::Type;
    if (m_phase == 0) {
        eng::Object* o = resolveName(world, a.name);
        // tappable() is false for null, so `o` can be dereferenced once this has passed.
        if (!waitFor(world, dt, tappable(world, o), "tap " + a.name)) return;
        push(world, T::Down, screenOf(world, *o));
        m_phase = 1;
    } else if (m_phase == 1) {
        // The release uses the pointer's position, not the object's, so an object that has moved
        // since the press does not drag the pointer along.
        push(world, T::Up, world.input().pointer());
        if (world.tapSent()) m_phase = 2;
        else next();
    } else if (!world.tapSent()) {
        next();  // what the tap sent has arrived
    }
}

// Waits for both objects, then plays the drag by moving or as two taps (DragWay).
void WalkthroughPlayer::drag(eng::World& world, const Action& a, float dt) {
    if (m_phase == 0) {
        eng::Object* o = resolveName(world, a.name);
        // The target need only exist here. It may become tappable only once the thing is lifted,
        // which dragByTaps() waits for later.
        if (!waitFor(world, dt, usable(o) && resolveName(world, a.target), "drag " + a.name + " " + a.target)) return;
        // Settled once per drag, before the phase leaves 0, so the way cannot change midway. With
        // Alternate the first drag (m_drags 0) moves and the second (1) taps.
        m_byTaps = m_dragWay == DragWay::Taps || (m_dragWay == DragWay::Alternate && m_drags % 2 == 1);
        ++m_drags;
    }
    if (m_byTaps) dragByTaps(world, dt, a);
    else dragByMoving(world, dt, a);
}

// Phases: 0 presses on the thing, 1 moves toward the target (which may itself move) over
// 0.5 s, 2 releases there.
void WalkthroughPlayer::dragByMoving(eng::World& world, float dt, const Action& a) {
    using T = eng::PointerEvent::Type;
    if (m_phase == 0) {
        // The name needs no null test: drag() has found the object usable in this same frame.
        m_from = screenOf(world, *resolveName(world, a.name));
        push(world, T::Down, m_from);
        m_phase = 1;
        m_time = 0;
        return;
    }
    eng::Object* t = resolveName(world, a.target);
    // Looked up again on every frame to follow a moving target; if it has gone, the pointer stays
    // where it is and is released there.
    eng::Vec2 to = t ? screenOf(world, *t) : world.input().pointer();
    m_time += dt;
    // With dt 0.125 the press is followed by moves at p = 0.25, 0.5, 0.75 and 1, then the release
    // a frame later: six frames in all.
    float p = std::min(1.0f, m_time / 0.5f);
    eng::Vec2 at{m_from.x + (to.x - m_from.x) * p, m_from.y + (to.y - m_from.y) * p};
    if (m_phase == 1) {
        push(world, T::Move, at);
        if (p >= 1) m_phase = 2;
    } else {
        push(world, T::Up, at);
        next();
    }
}

// Press and release on the thing (it is lifted), then on the target (it is sent there).
void WalkthroughPlayer::dragByTaps(eng::World& world, float dt, const Action& a) {
    using T = eng::PointerEvent::Type;
    switch (m_phase) {
    case 0:
        push(world, T::Down, screenOf(world, *resolveName(world, a.name)));
        m_phase = 1;
        break;
    case 1:
        push(world, T::Up, world.input().pointer());
        m_phase = 2;
        break;
    case 2: {
        eng::Object* t = resolveName(world, a.target);
        // If the first tap lifted nothing, a target that is only a drop place never becomes
        // tappable, and the wait runs out of patience here.
        if (!waitFor(world, dt, tappable(world, t), "tap " + a.target)) break;
        push(world, T::Down, screenOf(world, *t));
        m_phase = 3;
        break;
    }
    case 3:
        push(world, T::Up, world.input().pointer());
        // Falls through so that a tap which sent nothing ends the action in this frame; otherwise
        // phase 4 checks again on each later frame.
        m_phase = 4;
        [[fallthrough]];
    default:
        if (!world.tapSent()) next();  // what the tap sent has arrived
    }
}

void WalkthroughPlayer::pointerAt(eng::World& world, const Action& a) {
    using T = eng::PointerEvent::Type;
    // Converted at the moment of playing, so the point follows the view as it is on this frame.
    push(world, a.kind == Action::Kind::Press ? T::Down : T::Move, world.worldToScreen({a.x, a.y, 0}));
    next();
}

void WalkthroughPlayer::release(eng::World& world) {
    push(world, eng::PointerEvent::Type::Up, world.input().pointer());
    next();
}

void WalkthroughPlayer::back(eng::World& world) {
    // Stays held until the next step() clears it, so step() must be called again even after the
    // last action.
    world.input().setBackHeld(true);
    next();
}

void WalkthroughPlayer::sendToBackground(const Action& a) {
    // This fails the run in lenient mode too, as no amount of waiting would help.
    if (!m_lifecycle) {
        m_failure = m_file + ":" + std::to_string(a.line) + ": this run has no app to send to the background";
        return;
    }
    m_lifecycle->send(a.kind == Action::Kind::Background);
    next();
}

void WalkthroughPlayer::wait(const Action& a, float dt) {
    m_time += dt;
    // The small allowance covers rounding: adding up sixty frames of 1/60 s in floats may land
    // just short of 1 and would cost an extra frame.
    if (m_time + 1e-6f >= a.seconds) next();
}

void WalkthroughPlayer::untilScene(eng::World& world, const Action& a, float dt) {
    if (waitFor(world, dt, world.sceneName() == a.name, "scene " + a.name)) next();
}

void WalkthroughPlayer::untilEnabled(eng::World& world, const Action& a, float dt) {
    if (waitFor(world, dt, usable(resolveName(world, a.name)), a.name + " to be enabled")) next();
}

// The answer's taps take this action's place, so each waits for its key like any tap.
void WalkthroughPlayer::answer(eng::World& world, const Action& a, float dt) {
    // Stays empty when the object, its riddle or the riddle's taps are not there yet, and
    // waitFor() treats all three as not ready. With several riddles on one object the last one
    // counts.
    std::vector<std::string> keys;
    if (eng::Object* o = resolveName(world, a.name))
        for (auto& b : o->behaviours())
            if (auto* riddle = dynamic_cast<const eng::Riddle*>(b.get())) keys = riddle->answerTaps();
    if (!waitFor(world, dt, !keys.empty(), "the question of " + a.name)) return;
    std::vector<Action> taps;
    // The taps carry the answer's line number, so a failure in one of them points at the script
    // line that asked for it.
    for (const std::string& key : keys) taps.push_back(Action{Action::Kind::Tap, key, {}, 0, 0, 0, a.line});
    std::size_t at = m_index;
    // `a` refers to the element erased here, so it must not be used from this point on. m_index
    // stays put and now means the first tap: in "tap A", "answer Q", "wait 1" with keys 4 and 2,
    // the list becomes "tap A", "tap 4", "tap 2", "wait 1" with m_index still 1.
    m_actions.erase(m_actions.begin() + static_cast<std::ptrdiff_t>(at));
    m_actions.insert(m_actions.begin() + static_cast<std::ptrdiff_t>(at), taps.begin(), taps.end());
    m_phase = 0;
    m_time = 0;
}

}  // namespace app
