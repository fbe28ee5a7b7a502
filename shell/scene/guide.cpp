#include "shell/scene/guide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/core/button.h"
#include "engine/core/components.h"
#include "engine/core/physics.h"
#include "engine/core/scene_library.h"
#include "engine/core/world.h"
#include "shell/drag/drag_core.h"

namespace shell {

namespace {

constexpr float kGhostAlpha = 0.5f;
constexpr int kGhostOrder = 180;
constexpr std::size_t kGhostParts = 6;
constexpr float kStillWithin = 0.02f;  // world units per frame that still count as resting
constexpr int kHandOrder = 190;  // over the scenes' own things; over a panel's buttons when it shows one
constexpr float kHandArtSize = 1.15f;  // world units, the hand sprite's size in scenes/shared/guide.json
constexpr float kPhoneAspect = 1.9f;
constexpr float kHandPivotX = 0.175f;  // the fingertip across the hand sprite (scenes/shared/guide.json)

/// The highest drawing order of the thing and its children: the hand goes over all of it.
int topOrder(eng::World& w, const eng::Object& o) {
    int top = 0;
    if (auto* r = o.get<eng::Renderer>()) top = r->sortingOrder;
    for (eng::ObjectId id : o.children())
        if (eng::Object* c = w.get(id)) top = std::max(top, topOrder(w, *c));
    return top;
}

/// When the child last touched the screen or pressed back, in game time; kept across scenes,
/// since a panel may come up in the scene after the touch (the advertisement after Play).
struct ChildActed {
    double at = 0;
};

std::uint64_t keyOf(eng::ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }

eng::Vec3 centreOf(const eng::Object& o) {
    if (auto* c = o.get<eng::Collider>()) return eng::worldBox(o, *c).center;
    return o.position();
}

bool colliderOn(const eng::Object& o) {
    auto* c = o.get<eng::Collider>();
    return c && c->enabled;
}

bool draggable(const eng::Object& o) {
    for (auto& b : o.behaviours())
        if (dynamic_cast<const Draggable*>(b.get()) && b->enabled()) return true;
    return false;
}

bool tappable(const eng::Object& o) {
    auto* b = o.behaviour<eng::Button>();
    return !b || b->enabled();
}

bool isOrUnder(const eng::Object* hit, const eng::Object& o) {
    for (; hit; hit = hit->parent())
        if (hit == &o) return true;
    return false;
}

/// In the view and the frontmost thing at its centre: nothing (a panel, a dialog) covers it.
bool uncovered(eng::World& w, const eng::Object& o) {
    eng::Vec3 c = centreOf(o);
    eng::Vec2 s = w.worldToScreen(c);
    const eng::Viewport& v = w.viewport();
    if (!v.safe(s)) return false;  // everything to do is inside the camera's view
    return isOrUnder(w.hitTest({c.x, c.y}), o);
}

eng::Vec3 worldScale(const eng::Object& o) {
    eng::Vec3 s{1, 1, 1};
    for (const eng::Object* p = &o; p; p = p->parent()) {
        eng::Vec3 l = p->localScale();
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void setAlpha(eng::Object& o, float a) {
    if (auto* s = o.get<eng::Sprite>()) s->color = {1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
}

}  // namespace

void Guide::fields(eng::Fields<Guide>& f) {
    f.add("idle", &Guide::idle, {1, 600})
        .add("repeat", &Guide::repeat, {1, 600})
        .add("times", &Guide::times, {0, 100})
        .add("remind", &Guide::remind, {1, 600})
        .add("size", &Guide::size, {0.5, 5})
        .add("phoneSize", &Guide::phoneSize, {0.5, 5});
}

float Guide::handScale() const {
    const eng::Viewport& v = world().viewport();
    bool phone = v.screenHeight > 0 && v.screenWidth / v.screenHeight >= kPhoneAspect;
    return (phone ? phoneSize : size) / kHandArtSize;
}

// The hand's picture reaches 0.13 of its height above the fingertip (its pivot), and a press
// lifts the tip by 0.05: the tip rests low enough that even then the picture ends below the
// target's centre.
eng::Vec2 Guide::restingTip(eng::Vec2 centre, float handHeight) {
    return {centre.x + 0.18f, centre.y - std::max(0.24f, 0.13f * handHeight + 0.06f)};
}

eng::Object* Guide::hand() const {
    for (eng::ObjectId id : object().children())
        if (eng::Object* c = world().get(id); c && c->name() == "Hand") return c;
    return nullptr;
}

eng::Object* Guide::ghost() const {
    for (eng::ObjectId id : object().children())
        if (eng::Object* c = world().get(id); c && c->name() == "Ghost") return c;
    return nullptr;
}

// --- Choosing the step ---

Guide::Step Guide::choose() {
    eng::World& w = world();
    Step best;
    std::tuple<int, std::uint64_t> bestKey{std::numeric_limits<int>::max(), 0};
    // The prompted objects are looked up again only when objects came or went.
    if (w.objectCount() != m_seenObjects) {
        m_seenObjects = w.objectCount();
        m_prompted.clear();
        for (eng::Object* o : w.objects())
            if (o->get<eng::Prompt>()) m_prompted.push_back(o->id());
    }
    for (eng::ObjectId id : m_prompted) {
        eng::Object* o = w.get(id);
        auto* prompt = o ? o->get<eng::Prompt>() : nullptr;
        if (!prompt || !o->activeInHierarchy() || !colliderOn(*o)) continue;
        for (std::size_t i = 0; i < prompt->steps.size(); ++i) {
            const eng::Prompt::Step& s = prompt->steps[i];
            Step candidate{o->id(), static_cast<int>(i), {}};
            if (s.to.empty()) {
                if (!tappable(*o)) continue;
            } else {
                if (!draggable(*o)) continue;
                for (const std::string& name : s.to) {
                    eng::Object* d = w.find(name);
                    if (d && (!d->get<eng::Collider>() || colliderOn(*d))) {
                        candidate.to = d->id();
                        break;
                    }
                }
                if (!candidate.to) continue;
            }
            std::tuple<int, std::uint64_t> key{s.order, o->sceneOrder()};
            if (key < bestKey && uncovered(w, *o)) best = candidate, bestKey = key;
            break;  // an object's first ready step is the one meant
        }
    }
    return best;
}

bool Guide::settled(const eng::Object& target) {
    eng::Vec3 at = target.position();
    Stillness& s = m_still[keyOf(target.id())];
    eng::Vec3 d = at - s.at;
    if (std::abs(d.x) > kStillWithin || std::abs(d.y) > kStillWithin) s.since = world().time();
    s.at = at;
    return world().time() - s.since >= kSettleSeconds;
}

const std::string& Guide::sayOf(const Step& step) const {
    static const std::string none;
    eng::Object* o = world().get(step.target);
    auto* p = o ? o->get<eng::Prompt>() : nullptr;
    if (!p || step.index < 0 || step.index >= static_cast<int>(p->steps.size())) return none;
    return p->steps[static_cast<std::size_t>(step.index)].say;
}

// --- The lines ---

std::string Guide::lineName(const std::string& text) {
    std::string clip = eng::Prompt::clipOf(text);
    return clip.substr(4, clip.size() - 8);  // say/NAME.ogg
}

eng::SoundSource& Guide::lineFor(const std::string& text, float seconds) {
    std::string clip = eng::Prompt::clipOf(text);
    std::string name = lineName(text);
    for (eng::ObjectId id : object().children())
        if (eng::Object* c = world().get(id); c && c->name() == name)
            if (auto* s = c->get<eng::SoundSource>()) return *s;
    eng::Object& line = world().create(name, &object());
    auto& s = line.add<eng::SoundSource>();
    s.clip = clip;
    s.voice = true;
    s.seconds = seconds;
    return s;
}

void Guide::say(const Step& step) {
    eng::Object* o = world().get(step.target);
    auto* p = o ? o->get<eng::Prompt>() : nullptr;
    if (!p) return;
    const eng::Prompt::Step& s = p->steps[static_cast<std::size_t>(step.index)];
    float seconds = s.seconds;
    // A line of something made during play (a test advertisement's close button) is measured
    // from its file.
    if (seconds <= 0)
        if (eng::SceneLibrary* scenes = world().scenes())
            seconds = static_cast<float>(scenes->soundSeconds(eng::Prompt::clipOf(s.say)));
    eng::SoundSource& line = lineFor(s.say, seconds);
    // Once is enough: a line already waiting is not queued twice.
    if (!world().voices().holds(line)) line.play();
    m_lastSaid = s.say;
}

// --- The frame ---

void Guide::hushLines(const std::string& keep) {
    for (eng::ObjectId id : object().children()) {
        eng::Object* c = world().get(id);
        auto* s = c ? c->get<eng::SoundSource>() : nullptr;
        if (!s || !world().voices().holds(*s) || c->name() == keep) continue;
        world().voices().cancel(*s);
        // Not heard to its end: should its step come back, it is said again.
        if (!m_lastSaid.empty() && c->name() == lineName(m_lastSaid)) m_lastSaid.clear();
    }
}

void Guide::begin(const Step& step) {
    // The instruction of a step that is over would only confuse: one still waiting is not
    // spoken, one speaking fades out, unless the new step says the same (the next olive).
    std::string keep = step.valid() && sayOf(step) == m_lastSaid ? lineName(m_lastSaid) : std::string();
    hushLines(keep);
    stopHint();
    m_touched = false;
    m_step = step;
    m_begun = false;
    m_count = 0;
    m_sinceTouch = 0;
    m_sinceHint = 0;
    m_wrongDrop = false;
}

bool Guide::tapCarries(eng::World& w) const {
    eng::Object* held = w.get(m_held);
    if (!held) return false;
    if (eng::Behaviour* b = w.pressClaimant(); b && &b->object() == held) return true;  // lifted
    return w.tapSent() == held;  // on its way to the place tapped
}

void Guide::Update() {
    eng::World& w = world();
    float dt = deltaTime();
    bool down = w.input().activeFinger() != -1;
    double& acted = w.service<ChildActed>().at;
    if (w.input().backHeld()) acted = w.time();
    if (down && !m_wasDown) {
        stopHint();
        m_sinceTouch = 0;
        acted = w.time();
        eng::Object* pressed = w.pressed();
        // Only a thing dragged can be dropped in the wrong place; the tap that sends a thing
        // lifted by a tap presses nothing, and the thing stays the one held.
        if (!tapCarries(w))
            m_held = pressed && m_step.to && pressed->id() == m_step.target ? pressed->id() : eng::ObjectId{};
        // The child has begun the step: its instruction, if it still waits, comes too late.
        if (pressed && pressed->id() == m_step.target) {
            m_touched = true;
            for (eng::ObjectId id : object().children())
                if (eng::Object* c = w.get(id))
                    if (auto* s = c->get<eng::SoundSource>(); s && w.voices().waiting(*s)) w.voices().cancel(*s);
        }
    }
    // Let go: at the release, or for a thing moved by taps once it has arrived.
    bool carried = !down && tapCarries(w);
    bool letGo = !down && !carried && (m_wasDown || m_carried);
    m_carried = carried;
    if (letGo) m_sinceChoice = kChooseEvery;  // what the release changed is seen at once
    if (letGo && m_held) {
        // Still the step after the release: the thing did not go where it belongs.
        m_wrongDrop = true;
        m_held = {};
    }
    m_wasDown = down;

    // Looking over every prompted object is the guide's only real cost; ten times a second is
    // quick enough for a step that must stand still a third of a second anyway.
    m_sinceChoice += dt;
    if (!down && m_sinceChoice >= kChooseEvery) {
        m_sinceChoice = 0;
        Step now = choose();
        if (!(now == m_step)) begin(now);
    }
    eng::Object* target = w.get(m_step.target);
    if (!m_step.valid() || !target) {
        stopHint();
        return;
    }
    m_sinceTouch += dt;
    m_sinceHint += dt;
    bool still = settled(*target);
    if (!m_begun && still) {
        m_begun = true;
        m_sinceTouch = 0;  // the wait starts once the step can be seen at rest
        if (sayOf(m_step) != m_lastSaid && !m_touched) say(m_step);
    }
    if (m_show.on) {
        animate(dt);
        return;
    }
    if (!m_begun || !still || down) return;
    // A step that came up a while after the last touch (a panel at the end of a loading bar)
    // shows its way no later than kLatest after that touch, once its line has begun.
    bool late = m_count == 0 && w.time() - acted >= idle + kLatest && m_sinceTouch >= kAtLeast;
    bool due = late || (m_sinceTouch >= idle && (m_count == 0 || m_sinceHint >= (m_count < times ? repeat : remind)));
    if (m_wrongDrop || due) startHint();
}

// --- The hand ---

void Guide::startHint() {
    eng::Object* target = world().get(m_step.target);
    eng::Object* h = hand();
    if (!target || !h) return;
    m_wrongDrop = false;
    ++m_count;
    m_sinceHint = 0;
    m_show = Showing{true, 0, {}, {}};
    if (!m_step.to) {
        // The hand reaches right from its fingertip; where that would leave the screen (a
        // close button in the top right corner of a tablet) it points from the left, mirrored.
        const eng::Viewport& v = world().viewport();
        float rightEdge = world().screenToWorld({v.x + v.width, v.y}).x;
        eng::Vec3 at = shownAt(*target);
        float height = kHandArtSize * handScale();
        m_show.mirrored = restingTip({at.x, at.y}, height).x + (1 - kHandPivotX) * height > rightEdge;
    }
    if (eng::Object* to = world().get(m_step.to); to && ghost()) {
        eng::Object& g = *ghost();
        copyLook(*target, g);
        g.setLocalScale(worldScale(*target));
        g.setEulerAngles(target->eulerAngles());
        // The copy travels so that the thing's centre ends on the destination's centre.
        eng::Vec3 grip = centreOf(*target) - target->position();
        m_show.from = target->position();
        m_show.to = centreOf(*to) - grip;
        m_show.from.z = m_show.to.z = 0;
    }
    if (auto* s = h->get<eng::Sprite>()) s->sortingOrder = std::max(kHandOrder, topOrder(world(), *target) + 10);
    world().trace().write("hint", target->name());
    if (m_count <= times) say(m_step);  // the reminders after them are the hand alone
    animate(0);
}

// The ghost is the thing as it looks: its own sprite and those of its children (a basket's
// olives and front), each a faint copy at the same place relative to it.
void Guide::copyLook(const eng::Object& thing, eng::Object& g) {
    auto copySprite = [](const eng::Object& from, eng::Object& into, int order) {
        auto* a = from.get<eng::Sprite>();
        auto* b = into.get<eng::Sprite>();
        if (!b) return;
        b->enabled = a != nullptr && a->enabled && a->color.a > 0;
        if (!a) return;
        b->image = a->file();
        b->collection.clear();
        b->size = a->size;
        b->pivot = a->pivot;
        b->sortingOrder = order;
    };
    auto* own = thing.get<eng::Sprite>();
    int base = own ? own->sortingOrder : 0;
    copySprite(thing, g, kGhostOrder);
    std::size_t k = 0;
    for (eng::ObjectId id : thing.children()) {
        eng::Object* c = world().get(id);
        if (!c || !c->activeInHierarchy() || !c->get<eng::Sprite>() || k == kGhostParts) continue;
        eng::Object* part = k < g.children().size() ? world().get(g.children()[k]) : nullptr;
        if (!part) {
            part = &world().create("GhostPart", &g);
            part->add<eng::Sprite>();
        }
        int order =
            std::clamp(kGhostOrder + c->get<eng::Sprite>()->sortingOrder - base, kGhostOrder - 5, kGhostOrder + 5);
        copySprite(*c, *part, order);
        part->setLocalPosition(c->localPosition());
        part->setLocalScale(c->localScale());
        part->setLocalEulerAngles(c->localEulerAngles());
        ++k;
    }
    for (; k < g.children().size(); ++k)
        if (eng::Object* part = world().get(g.children()[k])) setAlpha(*part, 0);
}

void Guide::animate(float dt) {
    eng::Object* target = world().get(m_step.target);
    eng::Object* h = hand();
    if (!target || !h) {
        stopHint();
        return;
    }
    m_show.t += dt;
    float t = m_show.t;
    bool drag = static_cast<bool>(m_step.to);
    float length = drag ? kDragSeconds : kTapSeconds;
    float side = m_show.mirrored ? -1.0f : 1.0f;
    if (t >= length) {
        stopHint();
        return;
    }
    float alpha = std::min(smooth(t / 0.3f), 1 - smooth((t - (length - 0.4f)) / 0.4f));
    float press = 0;  // 0 up .. 1 pressed
    eng::Vec3 centre = centreOf(*target);
    if (drag) {
        float move = smooth((t - 0.55f) / 1.2f);
        eng::Vec3 at = m_show.from + (m_show.to - m_show.from) * move;
        centre = at + (centre - target->position());
        press = smooth((t - 0.3f) / 0.2f) * (1 - smooth((t - 1.8f) / 0.2f));
        if (eng::Object* g = ghost()) {
            g->setPosition({at.x, at.y, 0});
            float a = alpha * kGhostAlpha * (0.4f + 0.6f * press);
            setAlpha(*g, a);
            for (eng::ObjectId id : g->children())
                if (eng::Object* part = world().get(id)) setAlpha(*part, a);
        }
    } else {
        centre = shownAt(*target);
        // Comes in from lower right, then two presses.
        for (float at : {0.45f, 1.05f})
            press = std::max(press, smooth((t - at) / 0.12f) * (1 - smooth((t - at - 0.22f) / 0.12f)));
        float in = 1 - smooth(t / 0.35f);
        centre = centre + eng::Vec3{0.45f * in * side, -0.45f * in, 0};
    }
    eng::Vec2 tip = restingTip({centre.x, centre.y}, kHandArtSize * handScale());
    tip.x = centre.x + (tip.x - centre.x) * side;
    // Pressing moves the fingertip a little towards the target, never onto its centre.
    tip = {tip.x - 0.04f * press * side, tip.y + 0.05f * press};
    h->setPosition({tip.x, tip.y, 0});
    float s = (1 - 0.12f * press) * handScale();
    h->setLocalScale({s * side, s, 1});
    setAlpha(*h, alpha);
}

eng::Vec3 Guide::shownAt(const eng::Object& target) const {
    eng::Object* o = world().get(m_step.target);
    auto* p = o ? o->get<eng::Prompt>() : nullptr;
    if (!p || m_step.index < 0 || m_step.index >= static_cast<int>(p->steps.size())) return centreOf(target);
    const std::optional<eng::Vec2>& at = p->steps[static_cast<std::size_t>(m_step.index)].at;
    if (!at) return centreOf(target);
    eng::Vec3 s = worldScale(target);
    return target.position() + eng::Vec3{at->x * s.x, at->y * s.y, 0};
}

void Guide::stopHint() {
    m_show.on = false;
    if (eng::Object* h = hand()) setAlpha(*h, 0);
    if (eng::Object* g = ghost()) {
        setAlpha(*g, 0);
        for (eng::ObjectId id : g->children())
            if (eng::Object* part = world().get(id)) setAlpha(*part, 0);
    }
}

}  // namespace shell
