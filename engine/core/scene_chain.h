#pragma once
// The order a child plays the scenes in, written once in scenes/chain.json:
//
//   { "chain": ["mainmenu", "farming", ...] }
//
// Read by the scenes' Next buttons (through World::nextScene), the scene checker, the tests,
// the benchmarks and the browser's measuring script.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneChain {
public:
    /// Reads `scenesDir`/chain.json. Throws DataError naming the file and the field when it is
    /// missing, not JSON, empty, or names a scene twice or by something that is no scene name.
    static SceneChain read(const std::filesystem::path& scenesDir);
    /// Parses the text of a chain file; `file` names it in messages.
    static SceneChain parse(const std::string& text, const std::string& file);

    const std::vector<std::string>& scenes() const { return m_scenes; }
    /// The scene after `scene`; empty for the last one and for a scene not in the chain.
    std::string after(std::string_view scene) const;

private:
    std::vector<std::string> m_scenes;
};

}  // namespace eng
