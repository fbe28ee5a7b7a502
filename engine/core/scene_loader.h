#pragma once
// Scene data: one JSON file per scene under scenes/, read with nlohmann-json.
//
//   { "objects": [ OBJECT, ... ] }
//
// OBJECT keys: name, tag, active, position ([x, y] or [x, y, z], local), rotation (z or
// [x, y, z]), scale (s, [x, y] or [x, y, z]), the components sprite, clipped, tiled, text,
// collider, modal ({ "order", "shown", "dim" }: a panel that holds every press while it shows),
// body, sound, particles, spriteAnimator, animator, camera, then behaviours
// ([{ "class": NAME, "enabled": BOOL, FIELD: VALUE, ... }]) and children ([OBJECT, ...]).
//
// Two shorthands keep files short:
//   { "include": "shared/next", KEY: VALUE ... }   the objects of scenes/shared/next.json; with one
//                                                  root object, the other keys override its keys
//   { "repeat": N, "from": 1, "step": [dx, dy, dz] | "positions": [[x, y], ...], OBJECT keys }
//                                                  N copies; "{i}" in any text becomes the copy's
//                                                  number (a text that is exactly "{i}" becomes the
//                                                  number itself)
//
// A field that refers to an object gives its name, or a path "Parent/Child", among the objects
// of the same scene (inactive ones too). Errors name the file, the object and the field.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/scene_chain.h"
#include "engine/core/scene_library.h"

namespace eng {

class FileSceneLibrary : public SceneLibrary {
public:
    /// `root` is the scenes folder (holding NAME.json, shared/, art/, sounds/).
    explicit FileSceneLibrary(std::filesystem::path root) : m_root(std::move(root)) {}
    void instantiate(World& world, const std::string& scene) override;
    /// `root`/chain.json, read on first use.
    const SceneChain& chain() override;
    double soundSeconds(const std::string& clip) const override;
    const std::filesystem::path& root() const { return m_root; }

    /// Builds objects from already-parsed data; `file` names the source in messages.
    void instantiateJson(World& world, const nlohmann::json& data, const std::string& file);

private:
    std::filesystem::path m_root;
    std::optional<SceneChain> m_chain;
};

}  // namespace eng
