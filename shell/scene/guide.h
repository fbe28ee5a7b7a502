#pragma once
// The scene's guide: it says what to do and, when the child hesitates, shows it.
//
// Every object the child acts on carries a `prompt` in the scene data (engine/core/components.h,
// Prompt): the spoken instruction of its step and, for a drag, where the thing goes. Each frame
// the guide picks the current step: among the prompted objects that can be acted on now (active,
// collider on, button enabled or a drag behaviour attached, inside the view and not covered by
// anything at their centre, so never under a panel), the lowest `order`, then the first in scene
// order. While a finger is down the choice is held, so that the thing in the child's hand stays
// the step.
//
//   - When a step becomes current and its target has come to rest (entrance movements done),
//     its instruction is spoken, unless it is the line spoken last (the next olive of "Pick the
//     olives!" is the same step again). The line waits its turn behind praise (eng::VoiceQueue),
//     but only while the step is still to be done: once the child presses its target, a line
//     still waiting is dropped, and when the step is over its line, still speaking, fades out.
//   - After `idle` seconds without a touch, the hand shows the gesture on the target: a tap
//     presses it twice, a drag carries a faint copy of the thing to the destination along the
//     straight path a drag takes, and the instruction is spoken again; trace `hint NAME`, NAME
//     the object shown. It repeats every `repeat` seconds, at most `times` times per step. A
//     step that comes up some time after the last touch (a panel at the end of a loading bar)
//     gets its first hint no later than `idle` + kLatest seconds after that touch.
//   - After its `times` hints a step keeps a quieter reminder: the hand alone, without the
//     line, every `remind` seconds until the child acts.
//   - The hand is drawn over whatever it shows, a panel's button too, and is `phoneSize` world
//     units tall on a phone's wide screen (`size` on squarer ones).
//   - Any touch stops the hand and restarts the wait; a step that moves on (another target or
//     another step) resets the count. A thing let go that springs back (a wrong drop) gets its
//     hint at once, as soon as it is back at rest.
//
// The guide's object carries two children from scenes/shared/guide.json: "Hand" (the pointing
// hand, its fingertip at the sprite's pivot) and "Ghost" (the faint copy), both hidden.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace eng {
class Object;
class SoundSource;
}  // namespace eng

namespace shell {

class Guide : public eng::Script<Guide> {
public:
    float idle = 7;  ///< seconds without a touch before the first hint of a step
    float repeat = 10;  ///< seconds from one hint to the next
    int times = 3;  ///< hints per step with the spoken line
    float remind = 30;  ///< seconds between the silent reminders that follow them
    float size = 1.8f;  ///< the hand's height in world units on a tablet
    float phoneSize = 2.3f;  ///< and on a screen 1.9 times as wide as tall or wider

    static void fields(eng::Fields<Guide>& f);

    void Update() override;

    /// Where the fingertip of a hand `handHeight` world units tall rests for a target centred
    /// at `centre`: below and to the right, so that the hand, which reaches down and right from
    /// its fingertip, never covers it.
    static eng::Vec2 restingTip(eng::Vec2 centre, float handHeight);
    /// Seconds one hint lasts.
    static constexpr float kTapSeconds = 2.2f, kDragSeconds = 2.5f;
    /// Seconds a target must stand still before its step counts as begun.
    static constexpr float kSettleSeconds = 0.35f;
    /// A step's first hint comes at most `idle` + kLatest seconds after the child last touched
    /// the screen or pressed back, and at least kAtLeast seconds after the step came up.
    static constexpr float kLatest = 2, kAtLeast = 2;
    /// Seconds between two looks for the current step.
    static constexpr float kChooseEvery = 0.1f;

private:
    struct Step {
        eng::ObjectId target;
        int index = -1;  ///< into the target's Prompt steps
        eng::ObjectId to;  ///< the destination of a drag; none for a tap
        bool valid() const { return index >= 0; }
        bool operator==(const Step&) const = default;
    };
    struct Stillness {
        eng::Vec3 at;
        double since = 0;
    };
    struct Showing {
        bool on = false;
        float t = 0;
        eng::Vec3 from, to;  ///< drag: the ghost's world positions at the start and the end
        bool mirrored = false;  ///< a tap shown from the left, near the screen's right edge
    };

    Step choose();
    bool settled(const eng::Object& target);
    void begin(const Step& step);
    void startHint();
    void animate(float dt);
    void copyLook(const eng::Object& thing, eng::Object& ghost);
    void stopHint();
    void say(const Step& step);
    /// Drops every instruction of this guide that waits or speaks, but the one named `keep`.
    void hushLines(const std::string& keep);
    static std::string lineName(const std::string& text);
    eng::SoundSource& lineFor(const std::string& text, float seconds);
    const std::string& sayOf(const Step& step) const;
    eng::Object* hand() const;
    eng::Object* ghost() const;
    /// Where the hand shows a tap on `target`: the prompt's `at`, or its collider's centre.
    eng::Vec3 shownAt(const eng::Object& target) const;
    /// The hand's scale for this screen.
    float handScale() const;

    Step m_step;
    bool m_begun = false;  ///< the current step's target has come to rest once
    bool m_touched = false;  ///< the child pressed the current step's target
    std::string m_lastSaid;
    float m_sinceTouch = 0, m_sinceHint = 0;
    float m_sinceChoice = kChooseEvery;  // the first frame looks at once
    int m_count = 0;
    bool m_wasDown = false;
    bool m_carried = false;  ///< the thing held is lifted or on its way after taps
    /// The prompted thing held was lifted by a tap or is on its way to where a tap sent it.
    bool tapCarries(eng::World& w) const;
    eng::ObjectId m_held;  ///< what the finger holds, if it holds a prompted thing
    bool m_wrongDrop = false;
    Showing m_show;
    std::unordered_map<std::uint64_t, Stillness> m_still;
    std::vector<eng::ObjectId> m_prompted;  // in scene order
    std::size_t m_seenObjects = 0;
};

}  // namespace shell
