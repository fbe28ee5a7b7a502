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

inline constexpr std::array all{privacy, consent, rateUsCheck, rated, sound, music, playReminder};

/// The setting stored under `key`, if the game has one.
constexpr const Setting* find(std::string_view key) {
    for (const Setting& s : all)
        if (s.key == key) return &s;
    return nullptr;
}

}  // namespace settings
}  // namespace eng
