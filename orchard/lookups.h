#pragma once
// The orchard scripts' lookup of a behaviour on an object they found: the other script of the
// scene, a button, a wheel's spin. An object without it throws eng::MissingObject naming
// "Object (what)": the calling step stops there and the engine writes one `miss` line.

#include <string>
#include <string_view>

#include "engine/core/button.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace orchard {

/// The object's behaviour of kind T; MissingObject naming "Object (what)" when it has none.
template <class T>
T& behaviourOf(eng::Object& obj, std::string_view what) {
    if (T* b = obj.behaviour<T>()) return *b;
    throw eng::MissingObject(obj.name() + " (" + std::string(what) + ")");
}

/// The object's on-screen button; MissingObject "Object (button)" when it has none.
inline eng::Button& buttonOf(eng::Object& obj) { return behaviourOf<eng::Button>(obj, "button"); }

}  // namespace orchard
