#pragma once
// The strip of the journey's ten stations (dig, water, pick, drive, sort, wash, press, fill,
// cap, pack) as small pictures, with the child's own olive on the last one done.
//
// In a scene of the chain it shows when the scene starts just after the one before it was
// played (Journey::arrive): it drops in at the top of the view, the olive hops on to each
// station just done (trace `journey STATION`, the sound "journeyhop", the station lights up),
// rests, and the strip rises away again: about 2 s in all, while the scene begins (over its
// loading panel where it has one). It takes no press and holds nothing up. On the title
// (`title` true) it stays, showing how far the journey under way has come.
//
// It never shows over a panel: while a modal panel is up the row is hidden; nor under the
// title's banner (`coveredTop`), which holds the top of the window.
//
// The object comes from scenes/shared/journey.json, a child of "Main Camera", so that it
// stays in view wherever the camera goes; it keeps to the top edge of the screen, of a tall
// one too (it takes no press, so it need not lie in the view's safe area): `row` holds the board, "Station1" to "Station10"
// and `olive`.

#include <vector>

#include "engine/core/behaviour.h"

namespace shell {

class JourneyStrip : public eng::Script<JourneyStrip> {
public:
    eng::ObjectRef row, olive;
    /// The title's strip: shown all the time, no hops.
    bool title = false;
    /// World units at the top of the window that something outside the scene covers (the
    /// title's banner), set by the screen each frame; the strip gives way where it would lie
    /// under them.
    float coveredTop = 0;

    static void fields(eng::Fields<JourneyStrip>& f);

    void Start() override;
    void Update() override;

    /// World x of slot `slot` in the row's space: 0 the start, 1 to 10 the stations.
    static float slotX(int slot);
    static constexpr float kSlideSeconds = 0.35f, kHopSeconds = 0.3f, kHopEvery = 0.32f, kRestSeconds = 1.0f;
    /// Local y of the row while out of sight (above the view at every screen shape) and shown.
    static constexpr float kHiddenY = 5.5f, kShownY = 0;

    /// Seconds the strip shows for `hops` stations: never more than a few, whatever the scene.
    static float showSeconds(int hops) {
        return 2 * kSlideSeconds + static_cast<float>(hops) * kHopEvery + kRestSeconds;
    }

private:
    void keepToTop();
    void showStored();
    bool underBanner() const;
    void light(int stationsDone);
    void placeOlive(float t);

    std::vector<int> m_hops;
    int m_from = 0;  ///< the slot the olive starts on
    float m_t = 0;  ///< seconds since the scene started
    int m_hopsDone = 0;  ///< hops begun
    bool m_lit = false;  ///< the title's stations show the stored journey
};

}  // namespace shell
