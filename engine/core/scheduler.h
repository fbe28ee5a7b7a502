#pragma once
// Delayed calls by operation name and stepwise routines, both in game time and both owned by
// a behaviour: they end with it, and a scene load drops those of the old scene.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/routine.h"

namespace eng {

class Behaviour;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world) : m_world(world) {}

    void invoke(Behaviour& owner, std::string operation, float seconds);
    void start(Behaviour& owner, Routine routine);
    /// Runs every delayed call and routine step that falls due within this frame.
    void advance(float dt);
    /// Drops everything whose owner is gone.
    void prune();
    std::size_t pendingCalls() const { return m_calls.size(); }
    std::size_t routines() const { return m_routines.size(); }

private:
    struct Owner {
        ObjectId object;
        std::uint64_t serial = 0;
    };
    // `since` is the frame that made the entry: time spent in that frame came before it.
    struct Call {
        Owner owner;
        std::string operation;
        float left = 0;
        std::uint64_t since = 0;
    };
    struct Running {
        Owner owner;
        Routine routine;
        float left = 0;
        std::uint64_t since = 0;
    };
    Behaviour* resolve(const Owner& o) const;

    World& m_world;
    std::vector<Call> m_calls;
    std::vector<Running> m_routines;
};

}  // namespace eng
