// check_scenes [SCENES_DIR]: checks every scene file of the game without playing it.
//
// For each NAME.json in the folder (shared pieces under its subfolders come in through their
// includes) it builds the scene as the game would and reports, one line each:
//   - data the loader refuses (the file, the object and the field), which includes a button
//     or animation event that names an operation no behaviour on its target has;
//   - a missing art or sound file;
//   - a button with no target in the data (such as the shared Next, which points itself at
//     the scene script when the scene starts) whose operations no behaviour in the scene has;
//   - a button's sprite that is neither one of its object's sprites nor an art file, and a
//     button's sound that is not in the sounds folder.
// What a script finds by name is only known in play; the autoplay runs catch that (`miss`).
//
// Exit status: 0 all good, 1 faults found (one line each on standard output), 2 bad usage.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/behaviours.h"
#include "engine/audio/audio.h"
#include "engine/core/button.h"
#include "engine/core/components.h"
#include "engine/core/errors.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace fs = std::filesystem;

namespace {

class SceneChecker {
public:
    explicit SceneChecker(fs::path root) : m_root(std::move(root)) { app::registerBehaviours(m_registry); }

    /// Checks one scene; appends a line per fault.
    void check(const std::string& scene, std::vector<std::string>& faults) {
        eng::FileSceneLibrary library(m_root);
        eng::SilentAudio audio;
        eng::HeadlessPlatform platform(false);
        eng::Preferences prefs;
        eng::World world({&m_registry, &library, &audio, &platform, &prefs});
        world.trace().setSink([&](double, std::string_view kind, std::string_view text) {
            if (kind == "error") faults.emplace_back(text);
        });
        try {
            library.instantiate(world, scene);
        } catch (const eng::DataError& e) {
            faults.emplace_back(e.what());
            return;
        }
        const std::string file = "scenes/" + scene + ".json";
        std::set<std::string> answered;  // every operation some behaviour of the scene has
        for (eng::Object* o : world.objects())
            for (auto& b : o->behaviours())
                if (const auto* entry = m_registry.find(b->className())) answered.insert(entry->operations.begin(), entry->operations.end());
        for (eng::Object* o : world.objects())
            for (auto& b : o->behaviours())
                if (auto* button = dynamic_cast<eng::Button*>(b.get())) checkButton(file, *o, *button, answered, faults);
    }

private:
    void checkButton(const std::string& file, const eng::Object& o, const eng::Button& button, const std::set<std::string>& answered,
                     std::vector<std::string>& faults) const {
        std::string where = file + ": object '" + o.name() + "': field 'Button.";
        if (!button.targetObject)
            for (auto [field, op] : {std::pair{"TouchDown", &button.TouchDown}, std::pair{"TouchUp", &button.TouchUp}})
                if (!op->empty() && !answered.count(*op))
                    faults.push_back(where + field + "': no behaviour in the scene has an operation " + *op);
        const auto* sprite = o.get<eng::Sprite>();
        for (auto [field, name] : {std::pair{"buttonDownSprite", &button.buttonDownSprite}, std::pair{"buttonUpSprite", &button.buttonUpSprite},
                                   std::pair{"buttonPressedSprite", &button.buttonPressedSprite}}) {
            if (name->empty()) continue;
            std::error_code ec;
            bool known = (sprite && sprite->collection.count(*name)) || fs::exists(m_root / "art" / *name, ec);
            if (!known) faults.push_back(where + field + "': " + *name + " is neither a sprite of the object nor an art file");
        }
        for (auto [field, clip] : {std::pair{"buttonDownSound", &button.buttonDownSound}, std::pair{"buttonUpSound", &button.buttonUpSound},
                                   std::pair{"buttonPressedSound", &button.buttonPressedSound}}) {
            std::error_code ec;
            if (!clip->empty() && !fs::exists(m_root / "sounds" / *clip, ec))
                faults.push_back(where + field + "': sound file scenes/sounds/" + *clip + " is missing");
        }
    }

    fs::path m_root;
    eng::BehaviourRegistry m_registry;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: check_scenes [SCENES_DIR]\n";
        return 2;
    }
    fs::path root = argc == 2 ? fs::path(argv[1]) : fs::path("scenes");
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::cerr << "check_scenes: " << root.string() << ": not a folder\n";
        return 2;
    }
    std::vector<std::string> scenes;
    for (auto& entry : fs::directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());

    SceneChecker checker(root);
    std::vector<std::string> faults;
    for (const std::string& scene : scenes) checker.check(scene, faults);
    for (const std::string& f : faults) std::cout << f << "\n";
    std::cout << "check_scenes: " << scenes.size() << " scenes, " << faults.size() << (faults.size() == 1 ? " fault\n" : " faults\n");
    return faults.empty() ? 0 : 1;
}
