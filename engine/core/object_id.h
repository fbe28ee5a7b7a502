#pragma once
#include <cstdint>

namespace eng {

/// A handle that stays safe across frames: it names a slot and the generation of the object
/// that lived there. `{}` names no object; a destroyed object's handle yields nothing.
struct ObjectId {
    std::uint32_t index = 0, generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace eng
