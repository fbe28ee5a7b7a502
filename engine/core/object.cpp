/*
 * Places an object in the scene tree and turns its local transform into world values and back.
 * Parents and children are linked by id and looked up in the World at each use, and no world value
 * is stored, so each is worked out by walking up the parents. Whenever the kinds of things the
 * object carries change, the World is told.
 */
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/world.h"

namespace eng {

Object::Object(World& world, ObjectId id, std::string name) : m_world(&world), m_id(id), m_name(std::move(name)) {}
// Defined here because deleting the behaviours needs the full Behaviour type, which the header
// only declares.
Object::~Object() = default;

bool Object::parentsActive() const {
    for (const Object* o = parent(); o; o = o->parent())
        if (!o->m_active) return false;
    return true;
}

void Object::setActive(bool on) {
    if (m_active == on) return;
    m_active = on;
    if (!on) {
        // Behaviours see the deactivation as a disable.
        for (auto& b : m_behaviours)
            if (b->enabled() && b->m_awoken && !b->m_doomed) m_world->guard([&] { b->OnDisable(); });
    }
}

Object* Object::parent() const { return m_world->get(m_parent); }

Affine Object::localToWorld() const {
    Affine local = Affine::trs(m_localPosition, m_localEuler, m_localScale);
    if (Object* p = parent()) return p->localToWorld() * local;
    return local;
}

Vec3 Object::positionUnderParent() const {
    // An object's own turn and scale do not move its own origin, so the parent's matrix is enough.
    if (Object* p = parent()) return p->localToWorld().apply(m_localPosition);
    return m_localPosition;
}

void Object::setPositionUnderParent(const Vec3& world) {
    if (Object* p = parent()) m_localPosition = p->worldToLocal().apply(world);
    else m_localPosition = world;
}

Vec3 Object::localEulerAngles() const {
    return {wrapDegrees(m_localEuler.x), wrapDegrees(m_localEuler.y), wrapDegrees(m_localEuler.z)};
}

static Vec3 chainEuler(const Object* o) {
    Vec3 e;
    for (; o; o = o->parent()) {
        Vec3 l = o->localEulerAngles();
        e = e + l;
    }
    return e;
}

Vec3 Object::eulerAngles() const {
    Vec3 e = chainEuler(this);
    // Wrapped again after adding: a parent at 350 and a child at 20 sum to 370, read back as 10.
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

void Object::setEulerAngles(const Vec3& world) {
    Vec3 parentTurn = chainEuler(parent());
    // With the parents turned 30 in all, asking for 90 stores 60. The result may be negative,
    // since wrapping happens on reading.
    m_localEuler = world - parentTurn;
}

void Object::setParent(Object* newParent) {
    if (newParent == parent()) return;
    for (Object* p = newParent; p; p = p->parent())
        if (p == this) return;  // would make a cycle
    // The world values must be taken before the links change, because they are computed through
    // the old parents.
    Vec3 worldPos = position();
    Vec3 worldTurn = chainEuler(this);
    Vec3 worldScale = m_localScale;
    for (Object* p = parent(); p; p = p->parent())
        worldScale = {worldScale.x * p->m_localScale.x, worldScale.y * p->m_localScale.y,
                      worldScale.z * p->m_localScale.z};

    if (Object* old = parent()) std::erase(old->m_children, m_id);
    m_parent = newParent ? newParent->id() : ObjectId{};
    if (newParent) newParent->m_children.push_back(m_id);

    Vec3 parentScale{1, 1, 1};
    for (Object* p = newParent; p; p = p->parent())
        parentScale = {parentScale.x * p->m_localScale.x, parentScale.y * p->m_localScale.y,
                       parentScale.z * p->m_localScale.z};
    // A world scale of 6 under parents scaled 2 becomes 3; under a zero scale the world value is
    // kept instead of dividing.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                    safeDiv(worldScale.z, parentScale.z)};
    m_localEuler = worldTurn - chainEuler(newParent);
    // Comes after m_parent is changed, so that the position is converted through the new parent.
    setPosition(worldPos);
}

Object& Object::child(int index) const {
    // The message counts from 1: a bad index 4 on "Tree" reads "Tree/5".
    if (index < 0 || index >= childCount()) throw MissingObject(m_name + "/" + std::to_string(index + 1));
    Object* c = m_world->get(m_children[static_cast<std::size_t>(index)]);
    if (!c) throw MissingObject(m_name + "/" + std::to_string(index + 1));
    return *c;
}

void Object::attach(std::unique_ptr<Component> c) {
    c->m_owner = this;
    unsigned carries = m_carries;
    if (dynamic_cast<const RigidBody*>(c.get())) carries |= Carries::Body;
    if (dynamic_cast<const Collider*>(c.get())) carries |= Carries::Collider;
    if (dynamic_cast<const SpriteAnimator*>(c.get()) || dynamic_cast<const Animator*>(c.get()) ||
        dynamic_cast<const ParticleEffect*>(c.get()))
        carries |= Carries::Animation;
    m_components.push_back(std::move(c));
    // A remembered null may now be wrong, so every kind is looked up afresh.
    m_known = 0;
    setCarries(static_cast<std::uint8_t>(carries));
}

void Object::setCarries(std::uint8_t carries) {
    if (carries == m_carries) return;
    m_carries = carries;
    m_world->carriesChanged(*this);
}

int Object::nextLookupSlot() {
    // Shared by all objects: a type takes its number at its first lookup, and types numbered 16 or
    // more are searched for each time.
    static std::atomic<int> next{0};
    return next++;
}

Behaviour& Object::addBehaviour(std::unique_ptr<Behaviour> b) {
    b->m_object = this;
    Behaviour& ref = *b;
    m_behaviours.push_back(std::move(b));
    setCarries(static_cast<std::uint8_t>(m_carries | Carries::Behaviours));
    m_world->behaviourAdded(ref);
    return ref;
}

void Object::destroyBehaviour(Behaviour& b) {
    if (b.m_doomed) return;
    // Only marked here, so pointers to it stay valid while the current hooks run.
    b.m_doomed = true;
    m_world->m_anyDoomed = true;
}

bool Object::isDoomed(const Behaviour& b) const { return b.m_doomed; }

void Object::dontDestroyOnLoad() {
    // Only a root object can be kept; keeping a child keeps its whole root.
    Object* root = this;
    while (root->parent()) root = root->parent();
    root->m_keep = true;
}

}  // namespace eng
