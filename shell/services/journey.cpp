#include "shell/services/journey.h"

#include <algorithm>

#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace shell {

namespace {

struct ChainScene {
    std::string_view scene;
    std::vector<int> stations;
};

// The chain in play order, and the stations each scene plays (the orchard's first scene holds
// three: dig and sow, water, pick).
const std::vector<ChainScene>& chain() {
    static const std::vector<ChainScene> scenes{{"farming", {0, 1, 2}},  {"drivig", {3}},       {"separatleaves", {4}},
                                                {"washing", {5}},        {"oilextraction", {6}}, {"fillingbottel", {7}},
                                                {"BottelCover", {8}},    {"packing", {9}},       {"final", {}}};
    return scenes;
}

// What the journey remembers between scenes of this run: the last scene of the chain that
// started (empty after the title). The break screen in between changes nothing.
struct Run {
    std::string lastChainScene;
};

std::string shelfKey(std::size_t slot) { return std::string(Journey::kShelfKey) + std::to_string(slot + 1); }

// The stored value of `key` if it lies in lo..hi; otherwise `fallback`, with one error line
// when there was a value.
int readRanged(eng::World& world, const std::string& key, int lo, int hi, int fallback, bool report) {
    eng::Preferences& p = world.prefs();
    if (!p.hasKey(key)) return fallback;
    int v = p.getInt(key);
    if (v >= lo && v <= hi) return v;
    if (report)
        world.trace().error("Stored " + key + " " + std::to_string(v) + " is not " + std::to_string(lo) + " to " +
                        std::to_string(hi) + "; left out");
    return fallback;
}

}  // namespace

Journey::State Journey::load(eng::World& world, bool report) {
    State s;
    s.station = readRanged(world, kStationKey, 0, kStations - 1, 0, report);
    s.journeys = readRanged(world, kJourneysKey, 0, kMaxJourneys, 0, report);
    s.label = readRanged(world, kLabelKey, None, kLabels, None, report);
    int bottles = readRanged(world, kShelfKey, 0, kShelfSize, 0, report);
    for (int i = 0; i < bottles; ++i) {
        int label = readRanged(world, shelfKey(i), 1, kLabels, None, report);
        if (label != None) s.shelf.push_back(label);
    }
    return s;
}

// Only what changed is written (every write is a durable save of the whole file); a value
// never stored that stays at its default, 0, is not written either.
void Journey::save(eng::World& world, const State& s) {
    eng::Preferences& p = world.prefs();
    auto set = [&p](const std::string& key, int v) {
        if (p.hasKey(key) ? p.getInt(key) != v : v != 0) p.setInt(key, v);
    };
    set(kStationKey, s.station);
    set(kJourneysKey, s.journeys);
    set(kLabelKey, s.label);
    for (std::size_t i = 0; i < s.shelf.size(); ++i) set(shelfKey(i), s.shelf[i]);
    set(kShelfKey, static_cast<int>(s.shelf.size()));
}

std::vector<int> Journey::stationsOf(std::string_view scene) {
    for (const ChainScene& c : chain())
        if (c.scene == scene) return c.stations;
    return {};
}

std::string_view Journey::sceneBefore(std::string_view scene) {
    const auto& c = chain();
    for (std::size_t i = 1; i < c.size(); ++i)
        if (c[i].scene == scene) return c[i - 1].scene;
    return {};
}

float Journey::treeScale(int journeys) {
    if (journeys <= kTreesShown) return 1;
    return std::min(1.5f, 1 + 0.08f * static_cast<float>(journeys - kTreesShown));
}

std::vector<int> Journey::arrive(eng::World& world) {
    Run& run = world.service<Run>();
    const std::string& scene = world.sceneName();
    bool onChain = std::any_of(chain().begin(), chain().end(), [&](const ChainScene& c) { return c.scene == scene; });
    if (!onChain) {
        if (scene == "mainmenu") run.lastChainScene.clear();
        return {};
    }
    std::string_view before = sceneBefore(scene);
    bool played = !before.empty() && run.lastChainScene == before;
    run.lastChainScene = scene;
    if (!played) return {};

    std::vector<int> done = stationsOf(before);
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
