#pragma once
// The child's own olive's journey through the ten stations of the chain, and what it leaves
// behind: one olive tree on the title's hill and one bottle, with the label the child chose,
// on the title's shelf for every journey finished.
//
// Stored with the preferences, so it lasts from one visit to the next:
//
//   journeyStation   stations done in the journey under way, 0 to 9
//   journeys         journeys finished, 0 to kMaxJourneys (the trees)
//   journeyLabel     the label chosen for this journey's bottle: 0 none yet, 1 to 4 (Label)
//   shelf            bottles on the shelf, 0 to kShelfSize
//   shelf1 ...       the label of each bottle on the shelf, oldest first, 1 to 4
//
// The keys, with their ranges, are in engine/core/settings.h; the store drops a value out of its
// range, so one that is missing or bad counts as its default (a bottle whose label is
// unreadable leaves the shelf) and the others stay as they are. Main thread only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace shell {

class Journey {
public:
    static constexpr int kStations = 10;
    static constexpr std::array<std::string_view, kStations> kStationNames{"dig",  "water", "pick", "drive", "sort",
                                                                           "wash", "press", "fill", "cap",   "pack"};
    enum Label { None = 0, Sun = 1, Heart = 2, Star = 3, Flower = 4 };
    static constexpr int kLabels = 4;
    /// Sprite names of the labels, index = Label.
    static constexpr std::array<std::string_view, kLabels + 1> kLabelNames{"", "sun", "heart", "star", "flower"};
    /// Trees the title's hill shows at most; more journeys make them bigger.
    static constexpr int kTreesShown = 5;
    /// Bottles the shelf holds; the next one pushes the oldest off.
    static constexpr int kShelfSize = 8;
    static constexpr int kMaxJourneys = 100000;

    struct State {
        int station = 0;  ///< stations done in the journey under way
        int journeys = 0;
        int label = None;
        std::vector<int> shelf;  ///< labels, oldest first
        bool operator==(const State&) const = default;
    };

    /// The stored journey.
    static State load(eng::World& world);

    /// The label of the journey under way (`slot` 0) or of bottle `slot` on the shelf; None
    /// when there is none or it is out of range. Reads only those values, quietly: cheap enough
    /// for every frame.
    static int labelOf(eng::World& world, int slot);
    /// Called once when a scene starts: when the scene before it in the chain was just played,
    /// its stations are done (stored; a journey ends with "pack": its tree and its bottle are
    /// added, trace `shelf N`). The stations just done, in order; none for any other start.
    static std::vector<int> arrive(eng::World& world);
    /// The journey's bottle gets `label` (1 to 4).
    static void chooseLabel(eng::World& world, int label);
    /// Clears the journey, the trees and the shelf (the parents' corner).
    static void startAfresh(eng::World& world);

    /// The stations the scene of that name plays, in order; none for the title, the closing
    /// scene and any scene off the chain.
    static std::vector<int> stationsOf(std::string_view scene);
    /// The scene before `scene` in the chain of scenes (scenes/chain.json), empty for the
    /// first, one off the chain, or when the chain cannot be read.
    static std::string sceneBefore(eng::World& world, std::string_view scene);
    /// Scale of the title's trees after `journeys`: 1 up to kTreesShown, then a little bigger
    /// each journey, up to 1.5.
    static float treeScale(int journeys);

private:
    static void save(eng::World& world, const State& s);
    static void finish(eng::World& world, State& s);
};

}  // namespace shell
