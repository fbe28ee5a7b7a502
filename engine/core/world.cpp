#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/platform.h"
#include "engine/core/scene_chain.h"
#include "engine/core/scene_library.h"

namespace eng {

Viewport Viewport::fit(float w, float h) {
    Viewport v;
    v.screenWidth = w, v.screenHeight = h;
    v.width = v.safeWidth = w, v.height = v.safeHeight = h;
    if (w <= 0 || h <= 0) return v;
    if (w / h > kSafeAspect) v.safeWidth = h * kSafeAspect;
    else v.safeHeight = w / kSafeAspect;
    v.safeX = (w - v.safeWidth) / 2;
    v.safeY = (h - v.safeHeight) / 2;
    v.width = std::min(w, v.safeHeight * kWidest);
    v.height = std::min(h, v.safeWidth / kTallest);
    v.x = (w - v.width) / 2;
    v.y = (h - v.height) / 2;
    return v;
}

World::World(Services services) : m_services(services), m_tweens(*this), m_scheduler(*this), m_physics(*this) {
    m_trace.setClock(&m_time);
    m_slots.emplace_back();  // index 0 is never used, so {} names no object
    if (m_services.platform) m_services.platform->attach(*this);  // links and multi-touch reach this world
}

World::~World() {
    // Objects go in reverse order so children never outlive their lookups.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) it->object.reset();
    // Then the game's services, while every subsystem they may touch is still here. One made
    // during this (by a destructor) lands in the emptied table and goes with the members.
    auto owned = std::move(m_owned);
    m_owned.clear();
    owned.clear();
}

// --- Objects ---

Object& World::create(std::string name, Object* parent) {
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    ObjectId id{index, ++slot.generation};
    if (slot.generation == 0) id.generation = ++slot.generation;  // skip the empty handle
    slot.object = std::make_unique<Object>(*this, id, name);
    Object& obj = *slot.object;
    obj.m_order = ++m_created;
    obj.m_place = static_cast<std::uint32_t>(m_listed.size());
    m_listed.push_back(&obj);
    m_listedCarries.push_back(0);
    m_byName[name].push_back(id);
    ++m_liveCount;
    if (parent) {
        obj.m_parent = parent->id();
        parent->m_children.push_back(id);
    }
    return obj;
}

void World::destroy(Object& obj) {
    obj.m_doomed = true;
    m_anyDoomed = true;
}

Object* World::get(ObjectId id) const {
    if (!id || id.index >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

Object* World::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end()) return nullptr;
    for (ObjectId id : it->second)
        if (Object* o = get(id); o && !o->m_doomed && o->activeInHierarchy()) return o;
    return nullptr;
}

Object& World::require(std::string_view name) const {
    if (Object* o = find(name)) return *o;
    throw MissingObject(std::string(name));
}

// --- Calls into game code ---

bool World::guard(const std::function<void()>& code) {
    try {
        code();
        return true;
    } catch (const MissingObject& e) {
        m_trace.write("miss", e.name);
        return false;
    }
}

void World::sendMessage(Object& target, std::string_view operation, std::optional<int> arg) {
    if (operation.empty()) return;
    ObjectId id = target.id();
    // Index loop: an operation may add behaviours to the object it runs on.
    for (std::size_t i = 0; i < target.m_behaviours.size(); ++i) {
        Behaviour* b = target.m_behaviours[i].get();
        if (b->m_doomed) continue;
        guard([&] { b->call(operation, arg); });
        if (!get(id)) return;
    }
}

void World::forEachBehaviour(Object& obj, const std::function<void(Behaviour&)>& fn) {
    ObjectId id = obj.id();
    for (std::size_t i = 0; i < obj.m_behaviours.size(); ++i) {
        Behaviour* b = obj.m_behaviours[i].get();
        if (b->m_doomed || !b->m_enabled) continue;
        guard([&] { fn(*b); });
        if (!get(id)) return;
    }
}

void World::behaviourAdded(Behaviour& b) {
    b.m_serial = nextSerial();
    // A behaviour added during play wakes at once when its object is active; those of a scene
    // being built wake together once the whole scene exists (see loadSceneNow).
    if (!m_building && b.object().activeInHierarchy()) {
        b.m_awoken = true;
        guard([&] { b.Awake(); });
    }
}

// --- Screen and world ---

float World::viewHalfHeight() const {
    if (Object* cam = mainCamera())
        if (auto* c = cam->get<Camera>()) return c->halfHeight;
    return 3.2f;
}

Vec3 World::screenToWorld(Vec2 s, float depth) const {
    Vec3 center;
    if (Object* cam = mainCamera()) center = cam->position();
    float half = viewHalfHeight();
    const Viewport& vp = m_viewport;
    float aspect = vp.safeWidth / std::max(1.0f, vp.safeHeight);
    float u = (s.x - vp.safeX) / std::max(1.0f, vp.safeWidth);
    float v = (s.y - vp.safeY) / std::max(1.0f, vp.safeHeight);
    return {center.x + (u - 0.5f) * 2 * half * aspect, center.y + (0.5f - v) * 2 * half, center.z + depth};
}

Vec2 World::worldToScreen(const Vec3& w) const {
    Vec3 center;
    if (Object* cam = mainCamera()) center = cam->position();
    float half = viewHalfHeight();
    const Viewport& vp = m_viewport;
    float aspect = vp.safeWidth / std::max(1.0f, vp.safeHeight);
    float u = (w.x - center.x) / (2 * half * aspect) + 0.5f;
    float v = 0.5f - (w.y - center.y) / (2 * half);
    return {vp.safeX + u * vp.safeWidth, vp.safeY + v * vp.safeHeight};
}

static bool drawsSomething(const Object& o) {
    if (auto* r = o.get<Renderer>(); r && r->enabled) {
        if (auto* s = dynamic_cast<const Sprite*>(r)) return s->color.a > 0;
        return true;
    }
    return false;
}

Object* World::topModal() const {
    Object* top = nullptr;
    int topOrder = 0;
    for (Object* o : objects()) {
        if (o->m_doomed || !o->activeInHierarchy()) continue;
        auto* m = o->get<Modal>();
        if (!m || !m->shown) continue;
        // Among equal orders the later one in scene order draws over the earlier.
        if (!top || m->order >= topOrder) top = o, topOrder = m->order;
    }
    return top;
}

namespace {
bool inside(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

Object* World::hitTest(Vec2 p) const {
    Object* modal = topModal();
    Object* best = nullptr;
    bool bestDrawn = false;
    int bestOrder = 0;
    // What waits wholly outside the camera's view (a Next button below it) is not drawn on a
    // taller or wider screen either, and so cannot be pressed there.
    Vec3 safeMin = screenToWorld({m_viewport.safeX, m_viewport.safeY + m_viewport.safeHeight});
    Vec3 safeMax = screenToWorld({m_viewport.safeX + m_viewport.safeWidth, m_viewport.safeY});
    for (Object* o : objects(Carries::Collider)) {
        if (o->m_doomed || !o->activeInHierarchy()) continue;
        auto* c = o->get<Collider>();
        if (!c || !c->enabled) continue;
        WorldBox box = worldBox(*o, *c);
        if (!box.containsXY(p)) continue;
        float hx = 0, hy = 0;  // the box's half extent on the screen's axes
        for (const Vec3& a : box.axis) hx += std::fabs(a.x), hy += std::fabs(a.y);
        if (box.center.x + hx < safeMin.x || box.center.x - hx > safeMax.x || box.center.y + hy < safeMin.y ||
            box.center.y - hy > safeMax.y)
            continue;
        if (modal && !inside(o, modal)) continue;
        bool drawn = drawsSomething(*o);
        int order = drawn ? o->get<Renderer>()->sortingOrder : 0;
        // Later objects in scene order draw over earlier ones, so ties go to the later one.
        bool better = !best || (drawn && !bestDrawn) || (drawn == bestDrawn && (!drawn || order >= bestOrder));
        if (better) {
            best = o;
            bestDrawn = drawn;
            bestOrder = order;
        }
    }
    return best ? best : modal;
}

// --- Frame ---

void World::advance(float dt) {
    // Turns of the sound output since the last frame (the app's trip away) keep their time.
    if (m_services.audio) m_services.audio->reportChanges(m_trace);
    m_dt = dt;
    m_time += dt;
    ++m_frame;
    processInput();
    runHooks();
    m_scheduler.advance(dt);
    m_voices.advance(dt);
    m_tweens.advance(dt);
    m_physics.step(dt);
    for (auto& step : m_frameSteps) step(*this, dt);
    destroyDoomed();
    switchScene();
    if (m_services.audio) m_services.audio->reportChanges(m_trace);
}

void World::processInput() {
    for (const PointerEvent& e : m_input.take()) {
        long active = m_input.activeFinger();
        if (e.type == PointerEvent::Type::Down) {
            if (active != -1) continue;  // the pointer follows the first finger only
            m_input.track(e);
            // Taps in the bars beside the scene press nothing.
            bool inView = m_viewport.drawn(e.screen);
            Vec3 at = screenToWorld(e.screen);
            // A thing lifted by a tap waits for its target; while a modal panel shows, the
            // panel holds the press and the claim waits for it to close.
            if (inView && !topModal() && offerClaimedPress({at.x, at.y})) {
                m_pressed = {};
                m_pressFrame = true;
                continue;
            }
            Object* hit = inView ? hitTest({at.x, at.y}) : nullptr;
            m_pressed = hit ? hit->id() : ObjectId{};
            m_pressFrame = true;
            if (hit) {
                m_trace.write("press", hit->name());
                m_pressedBy.clear();
                forEachBehaviour(*hit, [this](Behaviour& b) {
                    m_pressedBy.push_back(b.serial());
                    b.OnMouseDown();
                });
            }
        } else if (e.type == PointerEvent::Type::Cancel) {
            if (active == -1) continue;
            m_input.track({e.type, m_input.pointer(), active});
            m_pressCancelled = true;  // drags let go as on a release; a button does not click
            endPress();
            m_pressCancelled = false;
        } else if (e.finger == active) {
            m_input.track(e);
            if (e.type == PointerEvent::Type::Up) endPress();
        }
    }
    if (!m_pressFrame && m_input.pointerDown())
        if (Object* o = get(m_pressed); o && o->activeInHierarchy())
            forEachBehaviour(*o, [this](Behaviour& b) {
                if (sawPress(b)) b.OnMouseDrag();
            });
    m_pressFrame = false;
}

void World::endPress() {
    if (Object* o = get(m_pressed)) {
        m_trace.write("release", o->name());
        forEachBehaviour(*o, [this](Behaviour& b) {
            if (sawPress(b)) b.OnMouseUp();
        });
    }
    m_pressed = {};
}

void World::claimNextPress(Behaviour& b) {
    m_claimObject = b.object().id();
    m_claimSerial = b.serial();
}

void World::dropClaim(const Behaviour& b) {
    if (b.serial() == m_claimSerial) m_claimObject = {}, m_claimSerial = 0;
}

Behaviour* World::pressClaimant() const {
    Object* o = get(m_claimObject);
    if (!o || o->m_doomed || !o->activeInHierarchy()) return nullptr;
    for (auto& b : o->m_behaviours)
        if (b->serial() == m_claimSerial) return b->m_doomed || !b->m_enabled ? nullptr : b.get();
    return nullptr;
}

bool World::offerClaimedPress(Vec2 worldPoint) {
    Behaviour* b = pressClaimant();
    m_claimObject = {};
    m_claimSerial = 0;
    if (!b) return false;
    bool kept = false;
    guard([&] { kept = b->OnClaimedPress(worldPoint); });
    return kept;
}

bool World::isDropTarget(const Object& held, const Object& place) {
    for (auto& b : place.m_behaviours)
        if (!b->m_doomed && b->m_enabled && b->takesDrop(held)) return true;
    // A trigger riding on the held thing answers only while its collider is on.
    std::function<bool(const Object&)> carries = [&](const Object& o) {
        auto* c = o.get<Collider>();
        for (auto& b : o.m_behaviours)
            if (c && c->enabled && !b->m_doomed && b->m_enabled && b->takesDrop(place)) return true;
        for (ObjectId id : o.m_children)
            if (Object* child = o.world().get(id); child && child->activeInHierarchy() && carries(*child)) return true;
        return false;
    };
    return carries(held);
}

bool World::sawPress(const Behaviour& b) const {
    return std::find(m_pressedBy.begin(), m_pressedBy.end(), b.serial()) != m_pressedBy.end();
}

void World::runHooks() {
    // One walk for both passes: an object made by a Start this frame has its first Update next
    // frame. Most objects carry no behaviour (art, stars, pieces); the list passes them over.
    ObjectList objs = objects(Carries::Behaviours);
    // Wake and start first, so every Start of the frame runs before any Update.
    for (Object* o : objs) {
        if (o->m_behaviours.empty() || o->m_doomed || !o->activeInHierarchy()) continue;
        ObjectId id = o->m_id;
        for (std::size_t i = 0; i < o->m_behaviours.size(); ++i) {
            Behaviour* b = o->m_behaviours[i].get();
            if (b->m_doomed) continue;
            if (!b->m_awoken) {
                b->m_awoken = true;
                guard([&] { b->Awake(); });
            }
            if (b->m_enabled && !b->m_started && !b->m_doomed) {
                b->m_started = true;
                guard([&] { b->Start(); });
            }
            if (!get(id)) break;
        }
    }
    for (Object* o : objs) {
        if (o->m_behaviours.empty() || o->m_doomed || !o->activeInHierarchy()) continue;
        ObjectId id = o->m_id;
        std::size_t n = o->m_behaviours.size();  // behaviours added now update from next frame
        for (std::size_t i = 0; i < n && get(id); ++i) {
            Behaviour* b = o->m_behaviours[i].get();
            if (b->m_doomed || !b->m_enabled || !b->m_started || !o->activeInHierarchy()) continue;
            guard([&] { b->Update(); });
        }
    }
}

void World::destroyNow(Object& obj) {
    for (ObjectId cid : std::vector<ObjectId>(obj.m_children))
        if (Object* c = get(cid)) destroyNow(*c);
    for (auto& b : obj.m_behaviours)
        if (b->m_enabled && !b->m_doomed && obj.activeInHierarchy()) guard([&] { b->OnDisable(); });
    if (auto* s = obj.get<SoundSource>()) {
        if (s->voice) m_voices.cancel(*s);  // a line speaking as its scene goes fades out
        audio().forget(*s);
    }
    if (Object* p = obj.parent()) std::erase(p->m_children, obj.m_id);
    auto& named = m_byName[obj.m_name];
    std::erase(named, obj.m_id);
    if (named.empty()) m_byName.erase(obj.m_name);
    if (get(m_pressed) == &obj) m_pressed = {};
    m_listed[obj.m_place] = nullptr;
    m_listedCarries[obj.m_place] = 0;
    ++m_holes;
    Slot& slot = m_slots[obj.m_id.index];
    std::unique_ptr<Object> gone = std::move(slot.object);
    m_free.push_back(obj.m_id.index);
    --m_liveCount;
}

void World::destroyDoomed() {
    if (m_anyDoomed) {
        m_anyDoomed = false;
        // By place: what an OnDisable makes comes after the end taken here, and what goes with
        // its parent leaves its place empty.
        for (Object* o : objects()) {
            if (o->m_doomed) {
                destroyNow(*o);
                continue;
            }
            auto& bs = o->m_behaviours;
            for (auto& b : bs)
                if (b->m_doomed && b->m_enabled && o->activeInHierarchy()) guard([&] { b->OnDisable(); });
            std::erase_if(bs, [](const std::unique_ptr<Behaviour>& b) { return b->m_doomed; });
            if (bs.empty()) o->setCarries(o->m_carries & static_cast<std::uint8_t>(~Carries::Behaviours));
        }
        m_tweens.prune();
        m_scheduler.prune();
    }
    // Places close only between walks; one under way (a scene loaded from a hook) leaves them
    // for the next frame's.
    if (m_holes && !m_walks) compactList();
}

void World::compactList() {
    std::size_t to = 0;
    while (to < m_listed.size() && m_listed[to]) ++to;
    for (std::size_t from = to; from < m_listed.size(); ++from) {
        if (!m_listed[from]) continue;
        m_listed[to] = m_listed[from];
        m_listedCarries[to] = m_listedCarries[from];
        m_listed[to]->m_place = static_cast<std::uint32_t>(to);
        ++to;
    }
    m_listed.resize(to);
    m_listedCarries.resize(to);
    m_holes = 0;
}

// --- Scenes ---

void World::loadScene(std::string name) {
    m_pendingScene = m_sceneFilter ? m_sceneFilter(*this, name) : std::move(name);
}

const SceneChain* World::sceneChain() {
    if (!m_services.scenes) return nullptr;
    try {
        return &m_services.scenes->chain();
    } catch (const DataError& e) {
        m_trace.error(e.what());
        return nullptr;
    }
}

void World::loadNextScene() {
    const SceneChain* chain = sceneChain();
    if (!chain && m_services.scenes) return;  // the chain's own error line says why
    std::string next = chain ? chain->after(m_scene) : std::string();
    if (next.empty()) {
        m_trace.error("no scene comes after \"" + m_scene + "\" in the chain of scenes");
        return;
    }
    loadScene(std::move(next));
}

void World::switchScene() {
    if (m_pendingScene.empty()) return;
    std::string next = std::exchange(m_pendingScene, {});
    loadSceneNow(next);
}

void World::loadSceneNow(const std::string& name) {
    for (Object* o : objects())
        if (!o->parent() && !o->m_keep) destroy(*o);
    destroyDoomed();
    m_physics.clear();
    m_pressed = {};
    m_claimObject = {};
    m_claimSerial = 0;
    m_scene = name;
    std::size_t firstNew = m_listed.size();
    m_building = true;
    try {
        m_services.scenes->instantiate(*this, name);
    } catch (...) {
        // Nothing half-built stays behind.
        m_building = false;
        for (std::size_t i = firstNew; i < m_listed.size(); ++i)
            if (Object* o = m_listed[i]) o->m_doomed = true;
        m_anyDoomed = true;
        destroyDoomed();
        throw;
    }
    m_building = false;
    m_trace.write("scene", name);
    // Creation hooks of the new scene, once all of its objects exist; then what plays on load,
    // except on objects a creation hook removed (a second music keeper).
    std::vector<ObjectId> fresh;
    for (std::size_t i = firstNew; i < m_listed.size(); ++i)
        if (Object* o = m_listed[i]) fresh.push_back(o->m_id);
    for (ObjectId id : fresh) {
        Object* o = get(id);
        if (!o || !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->m_behaviours.size() && get(id); ++i) {
            Behaviour* b = o->m_behaviours[i].get();
            if (b->m_awoken) continue;
            b->m_awoken = true;
            guard([&] { b->Awake(); });
        }
    }
    for (ObjectId id : fresh)
        if (Object* o = get(id); o && !o->m_doomed && o->activeInHierarchy()) startOnLoad(*o);
    destroyDoomed();
}

void World::startOnLoad(Object& o) {
    if (auto* s = o.get<SoundSource>(); s && s->playOnLoad) s->play();
    if (auto* p = o.get<ParticleEffect>(); p && p->params.playOnLoad) p->play();
    if (auto* a = o.get<SpriteAnimator>(); a && a->playOnLoad) a->play();
}

void World::quit() {
    if (!m_quit) m_trace.write("quit", "");
    m_quit = true;
}

}  // namespace eng
