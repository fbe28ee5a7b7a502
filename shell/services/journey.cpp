#include "shell/services/journey.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_chain.h"
#include "engine/core/scene_library.h"
#include "engine/core/world.h"

namespace shell {

namespace {

// The stations each scene of the chain plays (the orchard's first scene holds three: dig and
// sow, water, pick); the chain's order is scenes/chain.json's.
const std::vector<std::pair<std::string_view, std::vector<int>>>& stationsByScene() {
    static const std::vector<std::pair<std::string_view, std::vector<int>>> scenes{
        {"farming", {0, 1, 2}}, {"drivig", {3}},        {"separatleaves", {4}}, {"washing", {5}},
        {"oilextraction", {6}}, {"fillingbottel", {7}}, {"BottelCover", {8}},   {"packing", {9}}};
    return scenes;
}

// The scenes of the chain, or none (one error line) when it cannot be read.
std::vector<std::string> chainOf(eng::World& world) {
    try {
        if (eng::SceneLibrary* library = world.sceneLibrary()) return library->chain().scenes();
    } catch (const eng::DataError& e) {
        world.trace().error(e.what());
    }
    return {};
}

// What the journey remembers between scenes of this run: the last scene of the chain that
// started. The break screen in between changes nothing.
struct Run {
    std::string lastChainScene;
};

namespace S = eng::settings;

// The stored ranges are the journey's own.
static_assert(S::journeyStation.most == Journey::kStations - 1 && S::journeys.most == Journey::kMaxJourneys);
static_assert(S::journeyLabel.most == Journey::kLabels && S::shelf.most == Journey::kShelfSize);
static_assert(S::shelfSlots.size() == Journey::kShelfSize && S::shelfSlots[0].most == Journey::kLabels);

}  // namespace

// The store has dropped any value out of its range (engine/core/settings.h), so a missing or
// bad one reads as its default; a bottle whose label is unreadable leaves the shelf.
Journey::State Journey::load(eng::World& world) {
    eng::Preferences& p = world.prefs();
    State s;
    s.station = p.get(S::journeyStation);
    s.journeys = p.get(S::journeys);
    s.label = p.get(S::journeyLabel);
    for (int i = 0; i < p.get(S::shelf); ++i)
        if (int label = p.get(S::shelfSlots[static_cast<std::size_t>(i)]); label != None) s.shelf.push_back(label);
    return s;
}

// Only what changed is written (every write is a durable save of the whole file); a value
// never stored that stays at its default, 0, is not written either.
void Journey::save(eng::World& world, const State& s) {
    eng::Preferences& p = world.prefs();
    auto set = [&p](const eng::Setting& key, int v) {
        if (p.has(key) ? p.get(key) != v : v != 0) p.set(key, v);
    };
    set(S::journeyStation, s.station);
    set(S::journeys, s.journeys);
    set(S::journeyLabel, s.label);
    for (std::size_t i = 0; i < s.shelf.size(); ++i) set(S::shelfSlots[i], s.shelf[i]);
    set(S::shelf, static_cast<int>(s.shelf.size()));
}

std::vector<int> Journey::stationsOf(std::string_view scene) {
    for (const auto& [name, stations] : stationsByScene())
        if (name == scene) return stations;
    return {};
}

std::string Journey::sceneBefore(eng::World& world, std::string_view scene) {
    std::vector<std::string> chain = chainOf(world);
    auto at = std::find(chain.begin(), chain.end(), scene);
    return at == chain.end() || at == chain.begin() ? std::string() : *std::prev(at);
}

float Journey::treeScale(int journeys) {
    if (journeys <= kTreesShown) return 1;
    return std::min(1.5f, 1 + 0.08f * static_cast<float>(journeys - kTreesShown));
}

std::vector<int> Journey::arrive(eng::World& world) {
    Run& run = world.service<Run>();
    const std::string& scene = world.sceneName();
    std::vector<std::string> chain = chainOf(world);
    if (std::find(chain.begin(), chain.end(), scene) == chain.end()) return {};  // the break screen, say
    std::string before = sceneBefore(world, scene);
    bool played = !before.empty() && run.lastChainScene == before;
    run.lastChainScene = scene;
    std::vector<int> done = played ? stationsOf(before) : std::vector<int>{};
    if (done.empty()) return {};

    State s = load(world);
    s.station = done.back() + 1;
    if (s.station == kStations) finish(world, s);
    save(world, s);
    return done;
}

// The journey's tree and bottle; a journey that began where no label was chosen (a run started
// past the capping) gets one at random.
void Journey::finish(eng::World& world, State& s) {
    int label = s.label != None ? s.label : world.random().range(1, kLabels + 1);
    s.shelf.push_back(label);
    if (static_cast<int>(s.shelf.size()) > kShelfSize) s.shelf.erase(s.shelf.begin());
    s.journeys = std::min(s.journeys + 1, kMaxJourneys);
    s.label = None;
    s.station = 0;
    world.trace().write("shelf", std::to_string(s.shelf.size()));
}

int Journey::labelOf(eng::World& world, int slot) {
    eng::Preferences& p = world.prefs();
    if (slot == 0) return p.get(S::journeyLabel);
    // Counted as load() counts them: a bottle whose label is unreadable leaves its place.
    for (int i = 0, found = 0; i < p.get(S::shelf); ++i)
        if (int label = p.get(S::shelfSlots[static_cast<std::size_t>(i)]); label != None && ++found == slot)
            return label;
    return None;
}

void Journey::chooseLabel(eng::World& world, int label) {
    if (label < 1 || label > kLabels) return;
    State s = load(world);
    s.label = label;
    save(world, s);
}

void Journey::startAfresh(eng::World& world) {
    save(world, State{});
    world.trace().info("Journey cleared");
}

}  // namespace shell
