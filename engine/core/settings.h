#pragma once
// Every stored setting of the game, in one place: its key in the preferences file, the value
// that holds while it is absent, and the values it may take. The store reads and writes
// through these (Preferences::get, has, set), and drops a stored value outside its range with
// one error line, so no caller checks a stored value on its own.
//
// A key the file holds that is not listed here (written by another version of the game) is
// kept as it is and saved again unchanged.

#include <array>
#include <optional>
#include <string_view>

namespace eng {

struct Setting {
    std::string_view key;
    int fallback = 0;  ///< the value while the key is absent
    int least = 0, most = 1;
    int step = 1;  ///< the allowed values are least, least + step, ... up to most

    constexpr bool allows(long long v) const { return v >= least && v <= most && (v - least) % step == 0; }
};

namespace settings {

/// The privacy notice has been accepted: only its presence counts (written as 1).
inline constexpr Setting privacy{"PRIVACY", 0, 0, 1};
/// Personalised advertising: 1 allowed, 0 not; absent while no choice has been made.
inline constexpr Setting consent{"ConsentSet", 0, 0, 1};
/// Completions of the leaf-separation scene while the game was not yet rated.
inline constexpr Setting rateUsCheck{"rateUsCheck", 0, 0, 1'000'000'000};
/// Non-zero once a parent chose to rate the game.
inline constexpr Setting rated{"rated", 0, 0, 1};
/// All sound, 1 on, 0 off.
inline constexpr Setting sound{"sound", 1, 0, 1};
/// The music only, 1 on, 0 off.
inline constexpr Setting music{"music", 1, 0, 1};
/// Minutes of play before the break screen: 0 (off), 15, 30 or 45.
inline constexpr Setting playReminder{"playReminder", 0, 0, 45, 15};

/// The child's olive's journey (shell/services/journey.h): stations done in the journey under
/// way, journeys finished, the label chosen for its bottle (0 none yet), bottles on the shelf.
inline constexpr Setting journeyStation{"journeyStation", 0, 0, 9};
inline constexpr Setting journeys{"journeys", 0, 0, 100000};
inline constexpr Setting journeyLabel{"journeyLabel", 0, 0, 4};
inline constexpr Setting shelf{"shelf", 0, 0, 8};
/// The label (1 to 4) of each bottle on the shelf, oldest first; 0 or absent: no bottle there
/// (the default lies in the range, as every setting's does).
inline constexpr std::array shelfSlots{
    Setting{"shelf1", 0, 0, 4}, Setting{"shelf2", 0, 0, 4}, Setting{"shelf3", 0, 0, 4}, Setting{"shelf4", 0, 0, 4},
    Setting{"shelf5", 0, 0, 4}, Setting{"shelf6", 0, 0, 4}, Setting{"shelf7", 0, 0, 4}, Setting{"shelf8", 0, 0, 4},
};

inline constexpr std::array all{privacy,       consent,       rateUsCheck,    rated,         sound,
                                music,         playReminder,  journeyStation, journeys,      journeyLabel,
                                shelf,         shelfSlots[0], shelfSlots[1],  shelfSlots[2], shelfSlots[3],
                                shelfSlots[4], shelfSlots[5], shelfSlots[6],  shelfSlots[7]};

constexpr bool defaultsInRange() {
    for (const Setting& s : all)
        if (!s.allows(s.fallback)) return false;
    return true;
}
static_assert(defaultsInRange(), "a setting's default lies outside its range");

/// The setting stored under `key`, if the game has one.
constexpr const Setting* find(std::string_view key) {
    for (const Setting& s : all)
        if (s.key == key) return &s;
    return nullptr;
}

}  // namespace settings
}  // namespace eng
