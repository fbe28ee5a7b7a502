/*
 * Reads the parts of an object that deal with presses and physics: its collider box, its modal
 * panel and its body. The three readers are independent of one another, and a key left out keeps
 * the value the component already has.
 */
#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

void collider(Collider& c, const json& v, const Where& w) {
    readKeys(v, w, "collider",
             {
                 {"size",
                  [&](const json& x, const std::string& f) {
                      c.size = vec3(x, w, f, {1, 1, 1});
                  }},
                 {"center", [&](const json& x, const std::string& f) { c.center = vec3(x, w, f, {}); }},
                 {"enabled", [&](const json& x, const std::string& f) { c.enabled = boolean(x, w, f); }},
             });
}

void modal(Modal& m, const json& v, const Where& w) {
    readKeys(v, w, "modal",
             {
                 {"order", [&](const json& x, const std::string& f) { m.order = integer(x, w, f); }},
                 {"shown", [&](const json& x, const std::string& f) { m.shown = boolean(x, w, f); }},
                 {"dim",
                  [&](const json& x, const std::string& f) {
                      m.dim = number(x, w, f, {0, 1});
                  }},
             });
}

// "gravity" is a yes or no switch here, while the particles' key of the same name takes a number.
void body(RigidBody& body, const json& v, const Where& w) {
    readKeys(v, w, "body",
             {{"gravity", [&](const json& x, const std::string& f) { body.useGravity = boolean(x, w, f); }}});
}

}  // namespace eng::readers
