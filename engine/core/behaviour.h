#pragma once
// Behaviours: the game's scripts and effects, attached to scene objects. The World calls the
// hooks below; scene data and other scripts call operations by name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"

namespace eng {

class Object;
class World;

class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // --- Hooks, called by the World on the main thread ---
    /// Once, when the object is created with its scene or the behaviour is added.
    virtual void Awake() {}
    /// Once, before the first frame on which the behaviour is enabled and its object active.
    virtual void Start() {}
    /// Every frame while enabled and the object active.
    virtual void Update() {}
    /// Once when another collider starts to overlap this object's collider; `other` is valid
    /// for this call only.
    virtual void OnTriggerEnter(Object& /*other*/) {}
    /// The pointer went down over this object's collider.
    virtual void OnMouseDown() {}
    /// Every frame while the pointer stays down after a press on this object.
    virtual void OnMouseDrag() {}
    /// The pointer came up after a press on this object, wherever it is.
    virtual void OnMouseUp() {}
    /// The behaviour was disabled or its object destroyed.
    virtual void OnDisable() {}
    /// A press went down at `worldPoint` while this behaviour held the claim on the next press
    /// (World::claimNextPress); the claim is spent. True keeps the press from reaching anything
    /// else; false lets it go on to the object under the pointer as usual.
    virtual bool OnClaimedPress(Vec2 /*worldPoint*/) { return false; }
    /// True when `other` reaching this object's trigger is a drop this behaviour answers
    /// (rightly placed or sent back): it tells a tap that sends a lifted thing to a target
    /// from a tap anywhere else. Only trigger behaviours that take dropped things answer.
    virtual bool takesDrop(const Object& /*other*/) const { return false; }

    /// Calls the operation `name` of this behaviour's class; false when it has none.
    virtual bool call(std::string_view name, std::optional<int> arg) = 0;
    /// The public fields that scene data may set, for the loader.
    virtual std::optional<FieldSlot> field(std::string_view name) = 0;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    Object& object() const { return *m_object; }
    World& world() const;
    std::uint64_t serial() const { return m_serial; }
    /// The class name scene data used for it (empty for behaviours added by code).
    const std::string& className() const { return m_className; }
    void setClassName(std::string n) { m_className = std::move(n); }
    /// Removed during this frame: it gets no more hooks or calls.
    bool doomed() const { return m_doomed; }

protected:
    // --- What scripts use most, on their own world ---
    /// The active object of that name; throws MissingObject (the step stops) when none.
    Object& find(std::string_view name) const;
    /// Runs this behaviour's operation `name` once after `seconds` of game time.
    void invoke(std::string name, float seconds);
    /// Starts a stepwise routine owned by this behaviour.
    void startRoutine(Routine r);
    float deltaTime() const;
    void log(const std::string& line) const;

private:
    friend class Object;
    friend class World;
    Object* m_object = nullptr;
    std::uint64_t m_serial = 0;
    std::string m_className;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_doomed = false;
};

/// Base of every concrete behaviour: connects the class's operation and field tables.
/// A class `T` may declare `static void operations(Operations<T>&)` and
/// `static void fields(Fields<T>&)`.
template <class T>
class Script : public Behaviour {
public:
    bool call(std::string_view name, std::optional<int> arg) override {
        return operationTable().call(static_cast<T&>(*this), name, arg);
    }
    std::optional<FieldSlot> field(std::string_view name) override {
        for (auto& e : fieldTable().entries())
            if (e.name == name) return FieldSlot{e.kind, e.address(static_cast<T&>(*this)), e.range};
        return std::nullopt;
    }

    static const Operations<T>& operationTable() {
        static const Operations<T> table = [] {
            Operations<T> ops;
            if constexpr (requires { T::operations(ops); }) T::operations(ops);
            return ops;
        }();
        return table;
    }
    static const Fields<T>& fieldTable() {
        static const Fields<T> table = [] {
            Fields<T> f;
            if constexpr (requires { T::fields(f); }) T::fields(f);
            return f;
        }();
        return table;
    }
};

}  // namespace eng
