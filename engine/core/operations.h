#pragma once
// Tables of the names that scene data may call on a behaviour class, and of the public fields
// it may set. Each behaviour class fills its tables in static `operations` and `fields`
// functions next to the class; tools read the same tables to check scene files.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {

class Object;
class World;

/// A reference to another object set in scene data; it may name an inactive object.
struct ObjectRef {
    ObjectId id;
    World* world = nullptr;
    std::string name;  ///< as written in the data, for messages

    /// The object, or MissingObject when it was never set or has been destroyed.
    Object& operator*() const;
    Object* operator->() const { return &**this; }
    Object* get() const;
    explicit operator bool() const { return get() != nullptr; }
};

template <class T>
class Operations {
public:
    using Plain = void (T::*)();
    using WithNumber = void (T::*)(int);

    Operations& add(std::string name, Plain fn) {
        m_entries.push_back({std::move(name), fn, nullptr});
        return *this;
    }
    Operations& add(std::string name, WithNumber fn) {
        m_entries.push_back({std::move(name), nullptr, fn});
        return *this;
    }

    /// Calls `name` on `self`, passing `arg` when the operation takes a number (a number given
    /// to a plain operation is dropped; a missing one is 0). False when the class has no such name.
    bool call(T& self, std::string_view name, std::optional<int> arg) const {
        const Entry* fallback = nullptr;
        for (const Entry& e : m_entries) {
            if (e.name != name) continue;
            bool exact = arg ? e.withNumber != nullptr : e.plain != nullptr;
            if (exact) return invoke(self, e, arg), true;
            fallback = &e;
        }
        if (fallback) invoke(self, *fallback, arg);
        return fallback != nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : m_entries) out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        std::string name;
        Plain plain;
        WithNumber withNumber;
    };
    static void invoke(T& self, const Entry& e, std::optional<int> arg) {
        if (e.withNumber) (self.*e.withNumber)(arg.value_or(0));
        else (self.*e.plain)();
    }
    std::vector<Entry> m_entries;
};

/// The values a number in scene data may take, both ends included.
struct NumberRange {
    double least, most;
};

/// A type-erased view of one public field, used by the scene loader. `range` bounds a number
/// field (each axis of a vector); without one, a number field takes any number scene data may hold.
struct FieldSlot {
    enum class Kind { Float, Int, Bool, Text, Vec2, Vec3, Color, Ref, RefList } kind;
    void* address;
    std::optional<NumberRange> range;
};

template <class T>
class Fields {
public:
    using Kind = FieldSlot::Kind;
    struct Entry {
        std::string name;
        Kind kind;
        std::function<void*(T&)> address;
        std::optional<NumberRange> range;
    };

    template <class M>
    Fields& add(std::string name, M T::*member) {
        m_entries.push_back(
            {std::move(name), kindOf<M>(), [member](T& t) -> void* { return &(t.*member); }, std::nullopt});
        return *this;
    }
    /// A number field that scene data may set only within `range` (seconds, counts, ...).
    template <class M>
    Fields& add(std::string name, M T::*member, NumberRange range) {
        static_assert(std::is_same_v<M, float> || std::is_same_v<M, int>, "a range bounds a number field");
        m_entries.push_back({std::move(name), kindOf<M>(), [member](T& t) -> void* { return &(t.*member); }, range});
        return *this;
    }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    template <class M>
    static constexpr Kind kindOf() {
        if constexpr (std::is_same_v<M, float>) return Kind::Float;
        else if constexpr (std::is_same_v<M, int>) return Kind::Int;
        else if constexpr (std::is_same_v<M, bool>) return Kind::Bool;
        else if constexpr (std::is_same_v<M, std::string>) return Kind::Text;
        else if constexpr (std::is_same_v<M, Vec2>) return Kind::Vec2;
        else if constexpr (std::is_same_v<M, Vec3>) return Kind::Vec3;
        else if constexpr (std::is_same_v<M, Color>) return Kind::Color;
        else if constexpr (std::is_same_v<M, ObjectRef>) return Kind::Ref;
        else if constexpr (std::is_same_v<M, std::vector<ObjectRef>>) return Kind::RefList;
        else static_assert(sizeof(M) == 0, "field type not supported in scene data");
    }
    std::vector<Entry> m_entries;
};

}  // namespace eng
