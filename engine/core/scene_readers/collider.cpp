#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

void collider(Collider& c, const json& v, const Where& w) {
    readKeys(v, w, "collider", {
        {"size", [&](const json& x, const std::string& f) { c.size = vec3(x, w, f, {1, 1, 1}); }},
        {"center", [&](const json& x, const std::string& f) { c.center = vec3(x, w, f, {}); }},
        {"enabled", [&](const json& x, const std::string& f) { c.enabled = boolean(x, w, f); }},
    });
}

void body(RigidBody& body, const json& v, const Where& w) {
    readKeys(v, w, "body", {{"gravity", [&](const json& x, const std::string& f) { body.useGravity = boolean(x, w, f); }}});
}

}  // namespace eng::readers
