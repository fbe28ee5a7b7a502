#pragma once
// Small steps on named scene objects that every script repeats: showing and hiding a sprite
// by its alpha, playing a sound or a particle effect by the object's name. A name that finds
// nothing, or an object without the component, throws eng::MissingObject: the calling step
// stops there and the engine writes one `miss` line.

#include <string>
#include <string_view>

#include "engine/core/components.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class World;
}  // namespace eng

namespace shell {

/// The object's component of kind T; MissingObject naming "Object (what)" when it has none.
template <class T>
T& component(eng::Object& obj, std::string_view what) {
    if (T* c = obj.get<T>()) return *c;
    throw eng::MissingObject(obj.name() + " (" + std::string(what) + ")");
}

/// The object's behaviour of kind T; MissingObject naming "Object (what)" when it has none.
template <class T>
T& behaviourOf(eng::Object& obj, std::string_view what) {
    if (T* b = obj.behaviour<T>()) return *b;
    throw eng::MissingObject(obj.name() + " (" + std::string(what) + ")");
}
/// The first object named `name` among the children of `root`, theirs, and so on, active or
/// not (inactive objects cannot be found by name); nullptr when there is none.
eng::Object* findUnder(eng::World& world, const eng::Object& root, std::string_view name);
/// The object's on-screen button; MissingObject "Object (button)" when it has none.
eng::Button& buttonOf(eng::Object& obj);
/// Switches the object's collider on or off.
void enableCollider(eng::Object& obj, bool on);

/// Colour (1, 1, 1, 1): the sprite draws.
void showSprite(eng::Object& obj);
/// Colour (1, 1, 1, 0): the sprite draws nothing but the object stays active and findable.
void hideSprite(eng::Object& obj);
void setSortingOrder(eng::Object& obj, int order);

/// Plays the sound source of the active object `name` from its start.
void playSound(eng::World& world, std::string_view name);
/// Stops the sound source of the active object `name`.
void stopSound(eng::World& world, std::string_view name);
/// Plays the particle effect of the active object `name`.
void playParticles(eng::World& world, std::string_view name);

/// The name of the n-th of a row of objects: numbered("b", 3) is "b3".
std::string numbered(std::string_view stem, int n);

}  // namespace shell
