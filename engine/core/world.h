#pragma once
// The World owns every object of the running game, the subsystems that advance them and the
// frame. One frame, in this fixed order:
//
//   1. input       pointer events become press, drag and release hooks
//   2. hooks       creation and scene-start hooks of new behaviours, then every-frame hooks
//   3. scheduler   delayed calls and routine steps that fell due; then the voice queue
//                  starts the next spoken line if the last one has ended
//   4. tweens      every tween advances by the frame time
//   5. physics     gravity, tweens of rigid bodies, trigger contacts that began
//   6. animation   sprite animators, animators (with their events) and particles
//   7. destruction objects and behaviours destroyed during the frame go away
//   8. switch      a scene load requested during the frame takes over
//
// Before step 1 and after step 8 the sound backend's turns on and off (see Audio) are written
// as `audio` lines, so a trip to the background between frames keeps its own time.
//
// Every call into game code is guarded: a lookup that finds nothing (MissingObject) writes one
// `miss` line and stops only that call.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/trace.h"
#include "engine/core/tween.h"
#include "engine/core/voice_queue.h"

namespace eng {

class Audio;
class Behaviour;
class BehaviourRegistry;
class Platform;
class Preferences;
class SceneChain;
class SceneLibrary;

/// The one name, in every scene, of the object that carries the main camera.
inline constexpr std::string_view kCameraName = "Main Camera";

struct Services {
    const BehaviourRegistry* registry = nullptr;
    SceneLibrary* scenes = nullptr;
    Audio* audio = nullptr;
    Platform* platform = nullptr;
    Preferences* prefs = nullptr;
};

/// Where the view sits in the window, in pixels. The camera's 16:9 view (the safe area:
/// everything to see or touch) is the largest that fits the window, centred; the scene is drawn
/// beyond it over the whole window, up to 21:9 wide and 4:3 tall, and only windows of a shape
/// beyond those get bars.
struct Viewport {
    static constexpr float kSafeAspect = 16.0f / 9.0f, kWidest = 21.0f / 9.0f, kTallest = 4.0f / 3.0f;
    float screenWidth = 1280, screenHeight = 720;
    /// The drawn area: the whole window but for any bars.
    float x = 0, y = 0, width = 1280, height = 720;
    /// The 16:9 safe area, which the camera's view maps onto.
    float safeX = 0, safeY = 0, safeWidth = 1280, safeHeight = 720;
    static Viewport fit(float screenWidth, float screenHeight);
    /// True when the screen point lies in the drawn area (not in a bar).
    bool drawn(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// True when the screen point lies in the safe area.
    bool safe(Vec2 p) const {
        return p.x >= safeX && p.x <= safeX + safeWidth && p.y >= safeY && p.y <= safeY + safeHeight;
    }
};

/// Per-frame extra step (animation, particles) installed by the render layer.
using FrameStep = std::function<void(World&, float dt)>;

/// What an object carries that the frame's own steps look for. The World keeps it beside its
/// list of objects, so a step walks past the many objects with none of what it wants (art,
/// stars, pieces) without reading them.
struct Carries {
    enum : std::uint8_t {
        Behaviours = 1,  ///< one behaviour or more (the hooks)
        Body = 2,  ///< a RigidBody (physics)
        Collider = 4,  ///< a Collider (contacts)
        Animation = 8,  ///< a SpriteAnimator, an Animator or a ParticleEffect (the animation step)
    };
};

/// Live objects in scene order (parents before children), as World::objects hands them out:
/// the World's own list, walked by place, with no copy made. An object made during the walk
/// comes in the next one; one destroyed at once during it (a scene load from a hook) is passed
/// over from then on. The list keeps its places while any walk is under way, so hold one only
/// for a walk.
class ObjectList {
public:
    class iterator {
    public:
        using value_type = Object*;
        using difference_type = std::ptrdiff_t;
        using pointer = Object* const*;
        using reference = Object*;
        using iterator_category = std::input_iterator_tag;
        iterator() = default;
        Object* operator*() const;
        iterator& operator++() {
            m_at = m_list->next(m_at + 1);
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& o) const { return m_at == o.m_at; }

    private:
        friend class ObjectList;
        iterator(const ObjectList* list, std::size_t at) : m_list(list), m_at(at) {}
        const ObjectList* m_list = nullptr;
        std::size_t m_at = 0;
    };

    /// `carrying`: only objects that carry one of these (Carries); 0 for every object.
    ObjectList(const World& world, std::uint8_t carrying);
    ObjectList(const ObjectList& other);
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList();
    iterator begin() const { return {this, next(0)}; }
    iterator end() const { return {this, m_end}; }
    bool empty() const { return begin() == end(); }

private:
    std::size_t next(std::size_t from) const;
    const World* m_world;
    std::size_t m_end;
    std::uint8_t m_carrying;
};

class World {
public:
    explicit World(Services services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects ---
    Object& create(std::string name, Object* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void destroy(Object& obj);
    Object* get(ObjectId id) const;
    /// The first active object of that name in scene order, or nullptr.
    Object* find(std::string_view name) const;
    /// As find, but throws MissingObject.
    Object& require(std::string_view name) const;
    /// Every live object in scene order (parents before children); with `carrying`, only
    /// those that carry one of these (Carries), in the same order. See ObjectList for what a
    /// walk sees of objects made or destroyed during it.
    ObjectList objects(std::uint8_t carrying = 0) const { return {*this, carrying}; }
    std::size_t objectCount() const { return m_liveCount; }
    Object* mainCamera() const { return find(kCameraName); }

    // --- Time ---
    float deltaTime() const { return m_dt; }
    double time() const { return m_time; }
    std::uint64_t frame() const { return m_frame; }
    void advance(float dt);

    // --- Scenes ---
    /// Replaces the scene at the end of this frame; the rest of the calling step still runs.
    void loadScene(std::string name);
    /// Loads the scene after the current one in the chain of scenes (scenes/chain.json) as
    /// loadScene does. Writes one error line and loads nothing when the current scene is the
    /// last, is not in the chain, or the chain cannot be read.
    void loadNextScene();
    /// The chain of scenes; nullptr, with one error line, when it cannot be read.
    const SceneChain* sceneChain();
    /// Decides, at each scene load a script asks for, which scene comes instead (it returns the
    /// name it is given to let the load through). One filter at a time; an empty one removes it.
    using SceneFilter = std::function<std::string(World&, const std::string& next)>;
    void setSceneFilter(SceneFilter filter) { m_sceneFilter = std::move(filter); }
    /// Replaces the scene at once (start-up and tests). Throws DataError on bad data.
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return m_scene; }
    /// Where scenes come from, with their chain; nullptr in a world without one.
    SceneLibrary* sceneLibrary() const { return m_services.scenes; }
    /// Names the current scene without loading one, for tools that build a scene's objects
    /// through the library themselves (and so run none of its hooks).
    void setSceneName(std::string name) { m_scene = std::move(name); }
    /// The scene `loadScene` asked for, loaded at the end of this frame; empty when none.
    const std::string& pendingScene() const { return m_pendingScene; }

    // --- Calls into game code ---
    /// Calls `operation` on every behaviour of `target` that has it; nobody answering is fine.
    void sendMessage(Object& target, std::string_view operation, std::optional<int> arg = std::nullopt);
    /// Runs game code, turning a MissingObject into a `miss` line. False when it stopped.
    bool guard(const std::function<void()>& code);

    // --- Screen and world ---
    void setViewport(const Viewport& v) { m_viewport = v; }
    const Viewport& viewport() const { return m_viewport; }
    /// Screen pixels to a world point; `depth` is added to the camera's z.
    Vec3 screenToWorld(Vec2 screen, float depth = 0) const;
    Vec2 worldToScreen(const Vec3& world) const;
    /// Half-height of the main camera's view (3.2 when there is no camera).
    float viewHalfHeight() const;
    /// What a press at a world point reaches: the frontmost object with an enabled collider
    /// there, or nullptr. While a modal panel shows, only the top one's colliders count, and a
    /// point that meets none of them gives the panel's own object (its dimmer holds the press).
    Object* hitTest(Vec2 worldPoint) const;
    /// The showing modal panel of the highest order, or nullptr.
    Object* topModal() const;

    // --- Subsystems ---
    Trace& trace() { return m_trace; }
    const Trace& trace() const { return m_trace; }
    TweenManager& tweens() { return m_tweens; }
    Scheduler& scheduler() { return m_scheduler; }
    Physics& physics() { return m_physics; }
    Input& input() { return m_input; }
    Random& random() { return m_random; }
    VoiceQueue& voices() { return m_voices; }
    const VoiceQueue& voices() const { return m_voices; }
    Audio& audio() const { return *m_services.audio; }
    Platform& platform() const { return *m_services.platform; }
    Preferences& prefs() const { return *m_services.prefs; }
    const BehaviourRegistry& registry() const { return *m_services.registry; }
    /// Where scenes come from; nullptr in a world that loads none.
    SceneLibrary* scenes() const { return m_services.scenes; }
    void addFrameStep(FrameStep step) { m_frameSteps.push_back(std::move(step)); }

    // --- The game's own services ---
    /// The one T of this World: made (default-constructed) on first use, destroyed with the
    /// World after every object is gone. State that outlives a scene lives here, never in a
    /// process-wide static, so two Worlds in one process share nothing.
    template <class T>
    T& service();

    void quit();
    bool quitRequested() const { return m_quit; }
    /// The object the pointer pressed, while it is held.
    Object* pressed() const { return get(m_pressed); }
    /// True during the release hooks of a press that was cancelled rather than released
    /// (PointerEvent::Type::Cancel): a button then does not click.
    bool pressCancelled() const { return m_pressCancelled; }

    // --- Tap mode of drags ---
    /// The next press, wherever it lands, goes first to `b` (OnClaimedPress). One claim at a
    /// time: a new claim replaces the old. A claim ends with its behaviour, its object and the
    /// scene.
    void claimNextPress(Behaviour& b);
    /// Gives up `b`'s claim, if it holds it.
    void dropClaim(const Behaviour& b);
    /// The behaviour holding the claim on the next press, or nullptr.
    Behaviour* pressClaimant() const;
    /// The object a tap sent to a target, while it is on its way (nullptr when none): one who
    /// plays by script waits for it to arrive, as a child would.
    Object* tapSent() const { return get(m_tapSent); }
    void setTapSent(Object* o) { m_tapSent = o ? o->id() : ObjectId{}; }
    /// True when dropping `held` on `place` reaches a trigger behaviour that answers it: one of
    /// `place`, or one of `held` and its children (a can whose spout waters what it touches).
    static bool isDropTarget(const Object& held, const Object& place);

private:
    friend class Object;
    friend class ObjectList;
    std::uint64_t nextSerial() { return ++m_serial; }
    void behaviourAdded(Behaviour& b);
    void processInput();
    bool sawPress(const Behaviour& b) const;
    /// Ends the press being held: the release line and the release hooks of what saw the press.
    void endPress();
    /// Hands a press to the behaviour holding the claim, spending it; true when it kept it.
    bool offerClaimedPress(Vec2 worldPoint);
    void runHooks();
    void destroyDoomed();
    void destroyNow(Object& obj);
    void switchScene();
    void startOnLoad(Object& o);
    void forEachBehaviour(Object& obj, const std::function<void(Behaviour&)>& fn);
    /// Copies what the object carries into its place in the list.
    void carriesChanged(const Object& obj) {
        if (obj.m_place < m_listed.size() && m_listed[obj.m_place] == &obj)
            m_listedCarries[obj.m_place] = obj.m_carries;
    }
    /// Closes the places of objects destroyed since the last time.
    void compactList();

    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<Object> object;
    };

    struct OwnedService {
        virtual ~OwnedService() = default;
    };
    template <class T>
    struct OwnedServiceOf final : OwnedService {
        T value{};
    };

    Services m_services;
    // Declared before the objects so that it is destroyed after them.
    std::unordered_map<std::type_index, std::unique_ptr<OwnedService>> m_owned;
    Trace m_trace;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    // Live objects in scene order, each knowing its place (m_place); nullptr once destroyed,
    // until the list is compacted. What each carries lies apart, a byte a place (0 once
    // destroyed), so a walk for a few reads little.
    std::vector<Object*> m_listed;
    std::vector<std::uint8_t> m_listedCarries;
    std::size_t m_holes = 0;  // places of destroyed objects not yet closed
    mutable std::size_t m_walks = 0;  // ObjectLists alive: while any is, places stay
    std::unordered_map<std::string, std::vector<ObjectId>> m_byName;
    std::size_t m_liveCount = 0;
    std::uint64_t m_created = 0, m_serial = 0, m_frame = 0;
    bool m_anyDoomed = false;
    bool m_building = false;  // a scene is being instantiated

    TweenManager m_tweens;
    Scheduler m_scheduler;
    Physics m_physics;
    Input m_input;
    Random m_random;
    VoiceQueue m_voices{*this};
    std::vector<FrameStep> m_frameSteps;
    SceneFilter m_sceneFilter;

    Viewport m_viewport;
    ObjectId m_pressed;
    std::vector<std::uint64_t> m_pressedBy;  // behaviours that saw the press: only they get drag and release
    bool m_pressFrame = false;
    bool m_pressCancelled = false;
    ObjectId m_claimObject;
    std::uint64_t m_claimSerial = 0;
    ObjectId m_tapSent;
    float m_dt = 0;
    double m_time = 0;
    std::string m_scene, m_pendingScene;
    bool m_quit = false;
};

inline ObjectList::ObjectList(const World& world, std::uint8_t carrying)
    : m_world(&world), m_end(world.m_listed.size()), m_carrying(carrying) {
    ++world.m_walks;
}

inline ObjectList::ObjectList(const ObjectList& o) : m_world(o.m_world), m_end(o.m_end), m_carrying(o.m_carrying) {
    ++m_world->m_walks;
}

inline ObjectList::~ObjectList() { --m_world->m_walks; }

inline std::size_t ObjectList::next(std::size_t at) const {
    if (!m_carrying) {
        const std::vector<Object*>& listed = m_world->m_listed;
        while (at < m_end && !listed[at]) ++at;
        return at;
    }
    // Eight places at a time: most objects carry nothing a step looks for.
    const std::uint8_t* carries = m_world->m_listedCarries.data();
    const std::uint64_t wanted = std::uint64_t{m_carrying} * 0x0101010101010101u;
    for (std::uint64_t eight; at + 8 <= m_end; at += 8) {
        std::memcpy(&eight, carries + at, 8);
        if (eight & wanted) break;
    }
    while (at < m_end && !(carries[at] & m_carrying)) ++at;
    return at;
}

inline Object* ObjectList::iterator::operator*() const { return m_list->m_world->m_listed[m_at]; }

template <class T>
T& World::service() {
    std::unique_ptr<OwnedService>& slot = m_owned[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<OwnedServiceOf<T>>();
    return static_cast<OwnedServiceOf<T>&>(*slot).value;
}

}  // namespace eng
