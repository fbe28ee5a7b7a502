#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace eng {

// Game time adds up frame by frame in floats; a wait that lands within this of its end is due.
constexpr float kDue = 1e-5f;

void Scheduler::invoke(Behaviour& owner, std::string operation, float seconds) {
    m_calls.push_back(
        {{owner.object().id(), owner.serial()}, std::move(operation), std::max(0.0f, seconds), m_world.frame()});
}

void Scheduler::start(Behaviour& owner, Routine routine) {
    if (routine.done()) return;
    float wait = routine.wait();
    m_routines.push_back({{owner.object().id(), owner.serial()}, std::move(routine), wait, m_world.frame()});
}

Behaviour* Scheduler::resolve(const Owner& o) const {
    Object* obj = m_world.get(o.object);
    if (!obj) return nullptr;
    for (auto& b : obj->behaviours())
        if (b->serial() == o.serial) return b.get();
    return nullptr;
}

void Scheduler::advance(float dt) {
    // Calls: those due run in the order they were made; calls made now wait for later frames.
    std::vector<Call> due;
    const std::uint64_t now = m_world.frame();
    for (Call& c : m_calls) {
        if (c.since != now) c.left -= dt;
        if (c.left <= kDue) due.push_back(c);
    }
    std::erase_if(m_calls, [](const Call& c) { return c.left <= kDue; });
    for (const Call& c : due)
        if (Behaviour* b = resolve(c.owner)) m_world.guard([&] { b->call(c.operation, std::nullopt); });

    // Routines stop with their object's deactivation, as a coroutine of a hidden object would.
    std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Running& r = m_routines[i];
        Behaviour* b = resolve(r.owner);
        if (!b || !b->object().activeInHierarchy()) {
            r.routine = Routine{};
            continue;
        }
        if (r.since != now) r.left -= dt;
        if (r.left > kDue) continue;
        bool ok = m_world.guard([&] { m_routines[i].routine.resume(); });
        Running& after = m_routines[i];  // the vector may have grown
        if (!ok) after.routine = Routine{};
        else after.left = after.routine.wait(), after.since = now;
    }
    std::erase_if(m_routines, [](const Running& r) { return r.routine.done(); });
}

void Scheduler::prune() {
    std::erase_if(m_calls, [this](const Call& c) { return !resolve(c.owner); });
    std::erase_if(m_routines, [this](const Running& r) { return !resolve(r.owner); });
}

}  // namespace eng
