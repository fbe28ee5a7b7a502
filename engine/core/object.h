#pragma once
// A scene object: name, tag, active flag, transform, parent and children, components and
// behaviours. Objects are owned by the World; hold an ObjectId across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/components.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {

class Behaviour;
class World;

/// No object's name is longer (the scene loader refuses one), so a longer name finds nothing.
inline constexpr std::size_t kMostNameBytes = 200;

class Object {
public:
    Object(World& world, ObjectId id, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *m_world; }
    ObjectId id() const { return m_id; }
    const std::string& name() const { return m_name; }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) { m_tag = std::move(t); }
    /// Order of creation: scene data order, then objects made at run time.
    std::uint64_t sceneOrder() const { return m_order; }

    // --- Active flags ---
    bool activeSelf() const { return m_active; }
    /// Active and every ancestor active: only such objects draw, get hooks and can be found.
    bool activeInHierarchy() const { return m_active && (!m_parent || parentsActive()); }
    void setActive(bool on);

    // --- Transform. Positions in world units, angles in degrees. ---
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) { m_localPosition = p; }
    Vec3 position() const { return m_parent ? positionUnderParent() : m_localPosition; }
    void setPosition(const Vec3& world) {
        if (m_parent) setPositionUnderParent(world);
        else m_localPosition = world;
    }
    /// Local Euler angles, each read back in [0, 360).
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& e) { m_localEuler = e; }
    /// World Euler angles in [0, 360). Turns add along the parent chain (exact for turns about
    /// z, which is how 2D art turns).
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& world);
    /// Turns the object by Euler angles about its own axes.
    void rotate(const Vec3& e) { m_localEuler += e; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) { m_localScale = s; }
    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().inverse(); }

    // --- Hierarchy ---
    Object* parent() const;
    /// Re-parents keeping the world position (and world turn and scale as far as they allow).
    void setParent(Object* parent);
    int childCount() const { return static_cast<int>(m_children.size()); }
    /// Child by index in scene-data order; throws MissingObject when out of range.
    Object& child(int index) const;
    const std::vector<ObjectId>& children() const { return m_children; }

    // --- Components ---
    /// The first component that is a T. Asked every frame of every object by several
    /// subsystems, so each kind's answer is remembered until the next `attach`.
    template <class T>
    T* get() const {
        const int slot = lookupSlot<T>();
        if (slot >= kLookupSlots) return find<T>();
        const std::uint32_t bit = std::uint32_t{1} << slot;
        if (!(m_known & bit)) {
            m_found[slot] = const_cast<void*>(static_cast<const void*>(find<T>()));
            m_known |= bit;
        }
        return static_cast<T*>(m_found[slot]);
    }
    template <class T>
    T& add() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> c);

    // --- Behaviours ---
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return m_behaviours; }
    template <class T>
    T* behaviour() const {
        for (auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !isDoomed(*b)) return t;
        return nullptr;
    }
    /// Adds a behaviour; its creation hook runs now, its scene-start hook before its first frame.
    Behaviour& addBehaviour(std::unique_ptr<Behaviour> b);
    template <class T>
    T& addBehaviour() {
        return static_cast<T&>(addBehaviour(std::make_unique<T>()));
    }
    /// Removes the first behaviour of that class at the end of the frame.
    template <class T>
    void destroyBehaviour() {
        if (T* b = behaviour<T>()) destroyBehaviour(*b);
    }
    void destroyBehaviour(Behaviour& b);

    /// What of Carries the object carries now.
    std::uint8_t carries() const { return m_carries; }

    bool keepAcrossLoads() const { return m_keep; }
    /// The object and its behaviours survive later scene loads.
    void dontDestroyOnLoad();
    /// True once `b` (or this object) is to be destroyed at the end of the frame.
    bool isDoomed(const Behaviour& b) const;

private:
    friend class World;

    static constexpr int kLookupSlots = 16;
    static int nextLookupSlot();
    template <class T>
    static int lookupSlot() {
        static const int slot = nextLookupSlot();
        return slot;
    }
    void setCarries(std::uint8_t carries);
    // The parts of the calls above for an object with a parent; most objects have none.
    bool parentsActive() const;
    Vec3 positionUnderParent() const;
    void setPositionUnderParent(const Vec3& world);
    template <class T>
    T* find() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // What every frame reads (a tween's move, the steps' checks, the transform) comes first,
    // in as few cache lines as it can.
    World* m_world;
    ObjectId m_id;
    ObjectId m_parent;
    std::uint32_t m_place = 0;  // in the World's list of objects
    std::uint8_t m_carries = 0;  // Carries
    bool m_active = true;
    bool m_keep = false;
    bool m_doomed = false;
    Vec3 m_localPosition, m_localEuler, m_localScale{1, 1, 1};
    std::uint64_t m_order = 0;
    std::string m_name, m_tag;
    std::vector<ObjectId> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    mutable std::uint32_t m_known = 0;  // kinds whose lookup is in m_found
    mutable void* m_found[kLookupSlots] = {};  // by lookupSlot<T>(): the T found, or null
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
};

}  // namespace eng
