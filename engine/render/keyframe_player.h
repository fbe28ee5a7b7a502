#pragma once
// Plays one object's Animator: walks its clips in sequence, sends the clip events it passes,
// and writes the animated values onto the object and its children.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/components.h"
#include "engine/core/object_id.h"

namespace eng {

class Object;
class World;

class KeyframePlayer {
public:
    /// Advances `animator` (a component of `owner`) by `dt` seconds. The first call records
    /// every animated value as it is then, which is what `Animator::reset` returns to.
    void step(World& world, Object& owner, Animator& animator, float dt);
    /// The owner went inactive; it plays from the start when it comes back, as on enabling.
    void sleep() { m_asleep = true; }

private:
    using Value = std::variant<Vec3, Color, std::string>;
    struct Saved {
        std::string path, property;
        Value value;
    };

    void capture(World& world, Object& owner, const Animator& animator);
    void restore(Object& owner) const;
    void applyPose(Object& owner, const Animator::Clip& clip, float t) const;
    /// Moves the play head by `dt`, sending the events passed; false when an event handler
    /// halted, restarted or reset the animator (the step then ends at once).
    bool advance(World& world, Object& owner, Animator& animator, float dt);
    bool sendEvents(World& world, Object& owner, Animator& animator, float from, float to);

    bool m_captured = false;
    bool m_asleep = false;
    bool m_fresh = true;  // the current pass has not begun: an event at 0 is still due
    bool m_settled = false;  // the last clip ended and its final values are written
    std::vector<Saved> m_initial;
};

/// The object at `path` below `root` ("" is `root` itself, "A/B" a grandchild by names).
Object* findByPath(Object& root, const std::string& path);

}  // namespace eng
