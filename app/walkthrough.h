#pragma once
// Walkthrough scripts: one action per line, played through the real input path (world point,
// screen point, hit test). See the command-line notes in the README.
//
//   tap NAME | drag NAME TARGET (or as two taps, see DragWay) | press X Y | move X Y | release
//   back | wait S | until scene NAME | until enabled NAME | background | foreground
//   answer NAME (taps, key by key, the answer to the question NAME's gate shows: eng::Riddle)
//
// NAME may be PARENT/K, the K-th child of PARENT counted from 1.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace eng {
class AppLifecycle;
class Object;
class World;
}  // namespace eng

namespace app {

struct Action {
    enum class Kind {
        Tap,
        Drag,
        Press,
        Move,
        Release,
        Back,
        Wait,
        UntilScene,
        UntilEnabled,
        Background,
        Foreground,
        Answer
    } kind;
    std::string name, target;
    float x = 0, y = 0, seconds = 0;
    int line = 0;
};

/// Parses a script; throws eng::DataError naming the file and line.
std::vector<Action> parseWalkthrough(const std::string& text, const std::string& file);
std::vector<Action> loadWalkthrough(const std::string& path);

/// The object a walkthrough NAME means: an active object, or PARENT/K. nullptr when none.
eng::Object* resolveName(eng::World& world, const std::string& name);
/// True when a press could reach `obj`: active, with an enabled collider, and its button (if
/// any) enabled.
bool usable(const eng::Object* obj);
/// True when a tap on `obj` does something now: it is usable, or something lifted by a tap
/// waits for its next press and `obj` is a drop target for it (a truck door whose button is
/// still off takes a lifted basket).
bool tappable(eng::World& world, const eng::Object* obj);

/// How a walkthrough plays its `drag NAME TARGET` actions: as drags, as two taps (`tap NAME`
/// then `tap TARGET`, the tap mode of every drag), or the two ways in turn, drags first.
enum class DragWay { Drag, Taps, Alternate };

/// Plays actions one after another; call `step` before every frame.
class WalkthroughPlayer {
public:
    static constexpr float kGiveUp = 60;  ///< seconds an action waits for its object or scene

    WalkthroughPlayer(std::vector<Action> actions, std::string file)
        : m_actions(std::move(actions)), m_file(std::move(file)) {}
    /// Feeds this frame's input. Returns false once the script gave up (see `failure`).
    bool step(eng::World& world, float dt);
    bool finished() const { return m_index >= m_actions.size(); }
    const std::string& failure() const { return m_failure; }
    /// True while none of this script's presses is held (between actions, or waiting).
    bool idle() const { return m_phase == 0; }
    void setDragWay(DragWay way) { m_dragWay = way; }
    /// How long an action waits for its object or scene (default kGiveUp). A lenient script
    /// then passes on to its next action instead of giving up, and while it waits it moves on
    /// at once to a later action whose object can be pressed now.
    /// Where `background` and `foreground` go: the app's lifecycle, which SDL's own application
    /// events also reach. Without one those actions make the script give up.
    void setLifecycle(eng::AppLifecycle* lifecycle) { m_lifecycle = lifecycle; }
    void setPatience(float seconds, bool lenient) {
        m_patience = seconds;
        m_lenient = lenient;
    }

private:
    // One step of each action; each calls next() when its action is done.
    void tap(eng::World& world, const Action& a, float dt);
    void drag(eng::World& world, const Action& a, float dt);
    void pointerAt(eng::World& world, const Action& a);  // press X Y, move X Y
    void release(eng::World& world);
    void back(eng::World& world);
    void sendToBackground(const Action& a);  // background / foreground
    void wait(const Action& a, float dt);
    void untilScene(eng::World& world, const Action& a, float dt);
    void untilEnabled(eng::World& world, const Action& a, float dt);
    /// Becomes one tap per key of the answer, once the question shows.
    void answer(eng::World& world, const Action& a, float dt);

    static void push(eng::World& world, eng::PointerEvent::Type type, eng::Vec2 screen);
    bool waitFor(eng::World& world, float dt, bool ready, const std::string& what);
    /// Lenient: moves on to the first later action whose object can be pressed now.
    bool skipToReady(eng::World& world);
    void next() {
        ++m_index;
        m_phase = 0;
        m_time = 0;
    }
    eng::Vec2 screenOf(eng::World& world, eng::Object& obj) const;
    void dragByMoving(eng::World& world, float dt, const Action& a);
    void dragByTaps(eng::World& world, float dt, const Action& a);

    DragWay m_dragWay = DragWay::Drag;
    int m_drags = 0;  ///< drag actions begun, for DragWay::Alternate
    bool m_byTaps = false;  ///< the drag action under way is played as two taps

    std::vector<Action> m_actions;
    std::string m_file, m_failure;
    std::size_t m_index = 0;
    int m_phase = 0;
    float m_time = 0, m_waited = 0;
    float m_patience = kGiveUp;
    bool m_lenient = false;
    eng::Vec2 m_from;
    eng::AppLifecycle* m_lifecycle = nullptr;
};

}  // namespace app
