/*
 * Gives a behaviour its shortcuts to the world of its object, and turns an ObjectRef's id into a
 * live object. The shortcuts go through the object pointer, so they need an attached behaviour.
 */
#include "engine/core/behaviour.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

World& Behaviour::world() const { return m_object->world(); }

void Behaviour::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // The flag is already false when the hook runs; a behaviour not yet awoken or under an
    // inactive object is switched off without it.
    if (!on && m_awoken && m_object->activeInHierarchy()) world().guard([this] { OnDisable(); });
}

Object& Behaviour::find(std::string_view name) const { return world().require(name); }

void Behaviour::invoke(std::string name, float seconds) { world().scheduler().invoke(*this, std::move(name), seconds); }

void Behaviour::startRoutine(Routine r) { world().scheduler().start(*this, std::move(r)); }

float Behaviour::deltaTime() const { return world().deltaTime(); }

void Behaviour::log(const std::string& line) const { world().trace().info(line); }

Object& ObjectRef::operator*() const {
    Object* o = get();
    if (!o) throw MissingObject(name.empty() ? std::string("(unset reference)") : name);
    return *o;
}

Object* ObjectRef::get() const { return world ? world->get(id) : nullptr; }

}  // namespace eng
