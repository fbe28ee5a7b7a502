/*
 * Turns the text of chain.json into an ordered list of scene names and finds the name that follows
 * a given one. read() fetches the text and parse() checks all of it, so a chain made here holds at
 * least one name and no name twice. after() relies on that when it searches from the front.
 */
#include "engine/core/scene_chain.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/data_file.h"
#include "engine/core/errors.h"

namespace eng {

SceneChain SceneChain::read(const std::filesystem::path& scenesDir) {
    const std::string shown = "scenes/chain.json";
    std::optional<std::string> text = readDataFile(scenesDir / "chain.json");
    if (!text) throw DataError(shown + ": cannot be read");
    return parse(*text, shown);
}

SceneChain SceneChain::parse(const std::string& text, const std::string& file) {
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file + ": not valid JSON (" + std::string(e.what()) + ")");
    }
    if (!data.is_object() || !data.contains("chain") || !data["chain"].is_array() || data["chain"].empty())
        throw DataError(file + ": field chain: a list of scene names is needed");
    SceneChain chain;
    for (const nlohmann::json& name : data["chain"]) {
        // An entry that is not a string becomes an empty name, so the one test below refuses it
        // too.
        std::string scene = name.is_string() ? name.get<std::string>() : std::string();
        bool plain = !scene.empty() && std::all_of(scene.begin(), scene.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        });
        if (!plain) throw DataError(file + ": field chain: " + name.dump() + " is not a scene name");
        // With a, b, a, c in the chain, after() would answer b for both a's and c would never
        // come.
        if (std::find(chain.m_scenes.begin(), chain.m_scenes.end(), scene) != chain.m_scenes.end())
            throw DataError(file + ": field chain: " + scene + " comes twice");
        chain.m_scenes.push_back(std::move(scene));
    }
    return chain;
}

std::string SceneChain::after(std::string_view scene) const {
    auto it = std::find(m_scenes.begin(), m_scenes.end(), scene);
    if (it == m_scenes.end() || std::next(it) == m_scenes.end()) return {};
    return *std::next(it);
}

}  // namespace eng
