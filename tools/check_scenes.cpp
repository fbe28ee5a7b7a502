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
//     button's sound that is not in the sounds folder;
//   - a scene that does not exist but is named: by the chain of scenes, by what a scene's
//     Next, Home or Replay button loads, or by a walkthrough's `until scene`; an include that
//     does not exist (naming the scene that includes it);
//   - every file of art/ (SVG), sounds/ (Ogg) and fonts/ beside the scenes, and the game's
//     font, that would not show or play to its end: an SVG that does not parse to its end or
//     draws nothing, an Ogg file cut short or damaged, a font that does not load.
// What a script finds by name is only known in play; the autoplay runs catch that (`miss`).
//
// Exit status: 0 all good, 1 faults found (one line each on standard output), 2 bad usage.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/behaviours.h"
#include "app/game.h"
#include "engine/core/audio.h"
#include "engine/core/button.h"
#include "engine/core/components.h"
#include "engine/core/data_file.h"
#include "engine/core/errors.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/scene_chain.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/art_check.h"
#include "frontend/break_reminder.h"
#include "tools/ogg_check.h"

namespace fs = std::filesystem;

namespace {

/// The scenes the game plays in order; the title screen's loading bar leads into the second.

/// The buttons' operations that load another scene.
const char* const kLeavingOperations[] = {"nextBtn", "HomeBtn", "ReplayBtn"};

/// Every file under `dir` but folders (a pipe or device is named, never read) whose extension is one of `extensions`, sorted.
std::vector<fs::path> filesUnder(const fs::path& dir, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!e.is_directory() &&
            std::any_of(extensions.begin(), extensions.end(), [&](const char* x) { return ext == x; }))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// The art, sounds and fonts: one line for each file that would not show or play to its end.
void checkFiles(const fs::path& root, std::vector<std::string>& faults) {
    auto shown = [&](const fs::path& f) { return "scenes/" + fs::relative(f, root).generic_string(); };
    // What the game would refuse to read at all is said first, as the game says it.
    auto bytes = [&](const fs::path& f) {
        std::string problem;
        std::optional<std::string> text = eng::readDataFile(f, &problem);
        if (!text) faults.push_back(shown(f) + ": " + problem);
        return text;
    };
    for (const fs::path& f : filesUnder(root / "art", {".svg"}))
        if (auto text = bytes(f))
            if (std::string why = eng::svgFault(*text); !why.empty()) faults.push_back(shown(f) + ": " + why);
    for (const fs::path& f : filesUnder(root / "sounds", {".ogg"}))
        if (auto text = bytes(f))
            if (std::string why = eng::oggFault(*text); !why.empty()) faults.push_back(shown(f) + ": " + why);
    std::vector<fs::path> fonts = filesUnder(root / "fonts", {".ttf", ".otf"});
    for (const fs::path& f : fonts)
        if (std::error_code ec; !fs::is_regular_file(f, ec)) faults.push_back(shown(f) + ": it is not a regular file");
        else if (std::string why = eng::fontFault(f); !why.empty()) faults.push_back(shown(f) + ": " + why);
    fs::path gameFont = app::findFontFile();
    if (std::string why = eng::fontFault(gameFont); !why.empty())
        faults.push_back("the game's font " + gameFont.string() + ": " + why);
}

/// Scenes the walkthroughs wait for, with where: `until scene NAME` lines.
std::vector<std::pair<std::string, std::string>> scenesWaitedFor(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const fs::path& f : filesUnder(root / "walkthroughs", {".play"})) {
        std::istringstream in(eng::readDataFile(f).value_or(""));
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::istringstream words(line.substr(0, line.find('#')));
            std::string until, scene, name;
            if (words >> until >> scene >> name && until == "until" && scene == "scene")
                named.emplace_back(
                    name, "scenes/walkthroughs/" + f.filename().string() + ":" + std::to_string(n) + " waits for it");
        }
    }
    return named;
}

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
            world.setSceneName(scene);
        } catch (const eng::DataError& e) {
            faults.emplace_back(e.what());
            return;
        }
        const std::string file = "scenes/" + scene + ".json";
        probeLeaving(scene, world);
        std::set<std::string> answered;  // every operation some behaviour of the scene has
        for (eng::Object* o : world.objects())
            for (auto& b : o->behaviours())
                if (const auto* entry = m_registry.find(b->className()))
                    answered.insert(entry->operations.begin(), entry->operations.end());
        for (eng::Object* o : world.objects())
            for (auto& b : o->behaviours())
                if (auto* button = dynamic_cast<eng::Button*>(b.get()))
                    checkButton(file, *o, *button, answered, faults);
    }

    /// Scenes that scenes load, with who loads them, found by calling each scene script's
    /// leaving operations outside play.
    const std::vector<std::pair<std::string, std::string>>& loaded() const { return m_loaded; }

private:
    void probeLeaving(const std::string& scene, eng::World& world) {
        eng::Trace::Sink quiet;
        world.trace().setSink(quiet);  // what the scripts say outside play is no fault of the data
        for (eng::Object* o : world.objects())
            for (auto& b : o->behaviours()) {
                const auto* entry = m_registry.find(b->className());
                if (!entry) continue;
                for (const char* op : kLeavingOperations) {
                    if (std::find(entry->operations.begin(), entry->operations.end(), op) == entry->operations.end())
                        continue;
                    world.loadScene({});
                    world.sendMessage(*o, op);
                    if (!world.pendingScene().empty())
                        m_loaded.emplace_back(world.pendingScene(),
                                              "scene " + scene + " loads it (" + b->className() + "." + op + ")");
                }
            }
        world.loadScene({});
    }

    void checkButton(const std::string& file, const eng::Object& o, const eng::Button& button,
                     const std::set<std::string>& answered, std::vector<std::string>& faults) const {
        std::string where = file + ": object '" + o.name() + "': field 'Button.";
        if (!button.targetObject)
            for (auto [field, op] : {std::pair{"TouchDown", &button.TouchDown}, std::pair{"TouchUp", &button.TouchUp}})
                if (!op->empty() && !answered.count(*op))
                    faults.push_back(where + field + "': no behaviour in the scene has an operation " + *op);
        const auto* sprite = o.get<eng::Sprite>();
        for (auto [field, name] : {std::pair{"buttonDownSprite", &button.buttonDownSprite},
                                   std::pair{"buttonUpSprite", &button.buttonUpSprite},
                                   std::pair{"buttonPressedSprite", &button.buttonPressedSprite}}) {
            if (name->empty()) continue;
            std::error_code ec;
            bool known = (sprite && sprite->collection.count(*name)) || fs::exists(m_root / "art" / *name, ec);
            if (!known)
                faults.push_back(where + field + "': " + *name + " is neither a sprite of the object nor an art file");
        }
        for (auto [field, clip] :
             {std::pair{"buttonDownSound", &button.buttonDownSound}, std::pair{"buttonUpSound", &button.buttonUpSound},
              std::pair{"buttonPressedSound", &button.buttonPressedSound}}) {
            std::error_code ec;
            if (!clip->empty() && !fs::exists(m_root / "sounds" / *clip, ec))
                faults.push_back(where + field + "': sound file scenes/sounds/" + *clip + " is missing");
        }
    }

    fs::path m_root;
    eng::BehaviourRegistry m_registry;
    std::vector<std::pair<std::string, std::string>> m_loaded;
};

/// One line for each scene that is named but has no file.
void checkNamedScenes(const fs::path& root, const SceneChecker& checker, std::vector<std::string>& faults) {
    std::vector<std::pair<std::string, std::string>> named;
    try {
        const eng::SceneChain chain = eng::SceneChain::read(root);
        for (const std::string& scene : chain.scenes()) named.emplace_back(scene, "it is in the chain of scenes");
    } catch (const eng::DataError& e) {
        faults.push_back(e.what());
    }
    named.emplace_back(frontend::BreakReminder::kScene, "the play-time reminder shows it");
    for (const auto& n : checker.loaded()) named.push_back(n);
    for (const auto& n : scenesWaitedFor(root)) named.push_back(n);
    std::set<std::string> reported;
    for (const auto& [scene, who] : named) {
        std::error_code ec;
        if (fs::exists(root / (scene + ".json"), ec) || !reported.insert(scene + who).second) continue;
        faults.push_back("scenes/" + scene + ".json: missing, but " + who);
    }
}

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
        if (!entry.is_directory() && entry.path().extension() == ".json" && entry.path().stem() != "chain")
            scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());

    SceneChecker checker(root);
    std::vector<std::string> faults;
    for (const std::string& scene : scenes) checker.check(scene, faults);
    checkNamedScenes(root, checker, faults);
    checkFiles(root, faults);
    for (const std::string& f : faults) std::cout << f << "\n";
    std::cout << "check_scenes: " << scenes.size() << " scenes, " << faults.size()
              << (faults.size() == 1 ? " fault\n" : " faults\n");
    return faults.empty() ? 0 : 1;
}
