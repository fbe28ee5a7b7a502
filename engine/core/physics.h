#pragma once
// Trigger contacts and gravity. Every collider is a 3D trigger box; a contact begins when two
// enabled boxes of active objects start to overlap and one of the two objects has a rigid
// body. Contacts that exist when a collider is enabled or an object placed count as beginning
// at the next step.

#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {

class Collider;
class Object;
class World;

/// A collider's box in world space: its centre and three half-axes.
struct WorldBox {
    Vec3 center;
    Vec3 axis[3];
    /// True when the world point lies inside the box, ignoring depth.
    bool containsXY(const Vec2& p) const;
};
WorldBox worldBox(const Object& obj, const Collider& c);
bool overlaps(const WorldBox& a, const WorldBox& b);

class Physics {
public:
    explicit Physics(World& world) : m_world(world) {}
    float gravity = -9.81f;

    /// Moves bodies under gravity, then reports the contacts that began.
    void step(float dt);
    void clear() { m_contacts.clear(); }

private:
    struct Key {
        ObjectId a, b;
        bool operator<(const Key& o) const {
            return std::tie(a.index, a.generation, b.index, b.generation) <
                   std::tie(o.a.index, o.a.generation, o.b.index, o.b.generation);
        }
    };
    World& m_world;
    std::set<Key> m_contacts;
};

}  // namespace eng
