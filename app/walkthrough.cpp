#include "app/walkthrough.h"

#include <charconv>
#include <optional>

#include "engine/core/numbers.h"
#include <fstream>
#include <sstream>

#include "engine/core/button.h"
#include "engine/core/data_file.h"
#include "engine/core/errors.h"
#include "engine/core/physics.h"
#include "engine/core/world.h"

namespace app {

using eng::DataError;

static float number(const std::string& s, const std::string& where) {
    std::optional<float> v = eng::parseFloat(s);
    if (!v) throw DataError(where + ": expected a number, got '" + s + "'");
    return *v;
}

std::vector<Action> parseWalkthrough(const std::string& text, const std::string& file) {
    std::vector<Action> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        std::string where = file + ":" + std::to_string(n);
        auto want = [&](std::size_t count, const char* form) {
            if (w.size() != count) throw DataError(where + ": expected '" + form + "'");
        };
        Action a{Action::Kind::Wait, {}, {}, 0, 0, 0, n};
        const std::string& verb = w[0];
        if (verb == "tap") want(2, "tap NAME"), a.kind = Action::Kind::Tap, a.name = w[1];
        else if (verb == "drag") want(3, "drag NAME TARGET"), a.kind = Action::Kind::Drag, a.name = w[1], a.target = w[2];
        else if (verb == "press" || verb == "move") {
            want(3, verb == "press" ? "press X Y" : "move X Y");
            a.kind = verb == "press" ? Action::Kind::Press : Action::Kind::Move;
            a.x = number(w[1], where);
            a.y = number(w[2], where);
        } else if (verb == "release") want(1, "release"), a.kind = Action::Kind::Release;
        else if (verb == "back") want(1, "back"), a.kind = Action::Kind::Back;
        else if (verb == "wait") {
            want(2, "wait S");
            a.seconds = number(w[1], where);
            if (a.seconds < 0) throw DataError(where + ": wait needs a non-negative number of seconds");
        } else if (verb == "until" && w.size() == 3 && w[1] == "scene") a.kind = Action::Kind::UntilScene, a.name = w[2];
        else if (verb == "until" && w.size() == 3 && w[1] == "enabled") a.kind = Action::Kind::UntilEnabled, a.name = w[2];
        else throw DataError(where + ": unknown action '" + line + "'");
        out.push_back(a);
    }
    return out;
}

std::vector<Action> loadWalkthrough(const std::string& path) {
    std::optional<std::string> text = eng::readDataFile(path);
    if (!text) throw DataError(path + ": cannot be read");
    return parseWalkthrough(*text, path);
}

eng::Object* resolveName(eng::World& world, const std::string& name) {
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash + 1 < name.size()) {
        int k = 0;
        std::string digits = name.substr(slash + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        if (ec == std::errc{} && end == digits.data() + digits.size()) {
            eng::Object* parent = resolveName(world, name.substr(0, slash));
            if (!parent || k < 1 || k > parent->childCount()) return nullptr;
            eng::Object* c = world.get(parent->children()[static_cast<std::size_t>(k - 1)]);
            return c && c->activeInHierarchy() ? c : nullptr;
        }
    }
    return world.find(name);
}

bool usable(const eng::Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* c = o->get<eng::Collider>();
    if (!c || !c->enabled) return false;
    auto* b = o->behaviour<eng::Button>();
    return !b || b->enabled();
}

eng::Vec2 WalkthroughPlayer::screenOf(eng::World& world, eng::Object& obj) const {
    eng::Vec3 c = obj.position();
    if (auto* col = obj.get<eng::Collider>()) c = eng::worldBox(obj, *col).center;
    return world.worldToScreen(c);
}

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
        m_failure = m_file + ":" + std::to_string(a.line) + ": gave up waiting for " + what + " (scene " + world.sceneName() + ")";
    }
    return false;
}

bool WalkthroughPlayer::skipToReady(eng::World& world) {
    using K = Action::Kind;
    for (std::size_t j = m_index + 1; j < m_actions.size(); ++j) {
        const Action& a = m_actions[j];
        if (a.kind == K::Wait || a.kind == K::UntilScene) continue;
        bool named = a.kind == K::Tap || a.kind == K::Drag || a.kind == K::UntilEnabled;
        if (!named) return false;  // a raw pointer action is only played in its turn
        if (usable(resolveName(world, a.name)) && (a.kind != K::Drag || resolveName(world, a.target))) {
            m_index = j;
            m_phase = 0;
            m_time = m_waited = 0;
            return true;
        }
    }
    return false;
}

bool WalkthroughPlayer::step(eng::World& world, float dt) {
    using K = Action::Kind;
    using T = eng::PointerEvent::Type;
    auto& input = world.input();
    input.setBackHeld(false);
    if (!m_failure.empty()) return false;
    if (finished()) return true;
    const Action& a = m_actions[m_index];
    auto push = [&](T t, eng::Vec2 s) { input.push({t, s, 0}); };
    switch (a.kind) {
        case K::Tap: {
            if (m_phase == 0) {
                eng::Object* o = resolveName(world, a.name);
                if (!waitFor(world, dt, usable(o), "tap " + a.name)) break;
                push(T::Down, screenOf(world, *o));
                m_phase = 1;
            } else {
                push(T::Up, input.pointer());
                next();
            }
            break;
        }
        case K::Drag: {
            if (m_phase == 0) {
                eng::Object* o = resolveName(world, a.name);
                eng::Object* t = resolveName(world, a.target);
                if (!waitFor(world, dt, usable(o) && t, "drag " + a.name + " " + a.target)) break;
                m_from = screenOf(world, *o);
                push(T::Down, m_from);
                m_phase = 1;
                m_time = 0;
                break;
            }
            eng::Object* t = resolveName(world, a.target);
            eng::Vec2 to = t ? screenOf(world, *t) : input.pointer();
            m_time += dt;
            float p = std::min(1.0f, m_time / 0.5f);
            eng::Vec2 at{m_from.x + (to.x - m_from.x) * p, m_from.y + (to.y - m_from.y) * p};
            if (m_phase == 1) {
                push(T::Move, at);
                if (p >= 1) m_phase = 2;
            } else {
                push(T::Up, at);
                next();
            }
            break;
        }
        case K::Press:
        case K::Move: {
            eng::Vec2 s = world.worldToScreen({a.x, a.y, 0});
            push(a.kind == K::Press ? T::Down : T::Move, s);
            next();
            break;
        }
        case K::Release:
            push(T::Up, input.pointer());
            next();
            break;
        case K::Back:
            input.setBackHeld(true);
            next();
            break;
        case K::Wait:
            m_time += dt;
            if (m_time + 1e-6f >= a.seconds) next();
            break;
        case K::UntilScene:
            if (waitFor(world, dt, world.sceneName() == a.name, "scene " + a.name)) next();
            break;
        case K::UntilEnabled:
            if (waitFor(world, dt, usable(resolveName(world, a.name)), a.name + " to be enabled")) next();
            break;
    }
    return m_failure.empty();
}

}  // namespace app
