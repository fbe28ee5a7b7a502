#pragma once
// --autoplay: plays the whole game as a child would, from whichever scene is current, through
// the real input path.
//
// Whenever a scene becomes current it plays that scene's walkthrough,
// scenes/walkthroughs/<scene>.play, its drags by turns as drags and as two taps. On top of every script it answers the pop-ups that may
// show at any time: the privacy notice, the consent panel and a test advertisement's close
// button (and, after the random player, the exit dialog, the policy panel, the rate-us box
// and the grown-ups' gate, which it closes). At the closing scene "final" it presses Home on
// the first visit and Replay on the next, alternately, so a long run covers both loops.
//
// Every scene start writes one `autoplay` trace line:
//   `autoplay NAME objects=N tweens=N calls=N routines=N textures=N texture_kb=N rss_kb=N`
// the live objects, tweens, pending delayed calls and routines, the textures of art and text
// the display holds (0 headless) and their pixel memory, and the resident memory of the
// process, so that a long run shows whether anything piles up from loop to loop.
//
// A strict script that gives up writes one error line; from then on, and always after the
// random player (--abuse), the scene is finished leniently: an action whose object does not
// come within a few seconds is passed over, and the script starts again from the top until
// the scene moves on. A scene still not finished five minutes after the random play of it
// ended (or after it started, without random play) writes one error line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/random_player.h"
#include "app/walkthrough.h"

namespace app {

class Autoplay {
public:
    struct Settings {
        std::filesystem::path walkthroughs;  ///< the folder of <scene>.play scripts
        float abuseSeconds = 0;  ///< random play at the start of every scene
        std::uint64_t seed = 0;  ///< of the random player
        /// The textures the display holds now and their memory in bytes; none headless.
        std::function<std::pair<int, std::size_t>()> textures;
    };
    static constexpr float kLenientWait = 6;  ///< seconds a lenient action waits for its object
    static constexpr float kSceneGiveUp = 300;  ///< seconds of lenient play before one error line

    explicit Autoplay(Settings settings);
    /// Feeds this frame's input; call before every frame. `sceneStarts` counts the scenes
    /// that became current so far (a scene loaded again counts again).
    void step(eng::World& world, float dt, std::uint64_t sceneStarts);

    /// The answers it gives, by the button's name, whenever one of them can be pressed.
    static const std::vector<std::string>& popUpButtons();
    /// The script for `scene` as autoplay plays it: the pop-up answers taken out, and at
    /// "final" Replay instead of Home on every second visit (`visit` counts from 1).
    static std::vector<Action> adapt(std::vector<Action> script, const std::string& scene, int visit);

private:
    void startScene(eng::World& world);
    void startScript(eng::World& world, bool lenient);
    bool answerPopUp(eng::World& world, float dt);
    void playScript(eng::World& world, float dt);

    Settings m_settings;
    std::uint64_t m_seenStarts = 0;
    std::string m_scene;
    std::map<std::string, int> m_visits;
    std::optional<std::vector<Action>> m_script;  ///< unset: the scene has no usable walkthrough
    std::optional<WalkthroughPlayer> m_player, m_popUp;
    std::optional<RandomPlayer> m_random;
    float m_abuseLeft = 0, m_inScene = 0, m_idle = 0;
    bool m_lenient = false, m_reported = false;
};

}  // namespace app
