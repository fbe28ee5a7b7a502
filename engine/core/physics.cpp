/*
 * Advances bodies, finds which collider boxes overlap and tells behaviours about contacts that are
 * new. Each step builds the boxes from the final positions, compares the overlapping pairs with
 * those kept from the step before, and calls the handlers last.
 */
#include "engine/core/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace eng {

static float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

WorldBox worldBox(const Object& obj, const Collider& c) {
    Affine m = obj.localToWorld();
    WorldBox b;
    b.center = m.apply(c.center);
    // Half sizes, so a box 4 wide on an unturned, unscaled object gets a first axis of (2, 0, 0).
    b.axis[0] = m.applyLinear({c.size.x / 2, 0, 0});
    b.axis[1] = m.applyLinear({0, c.size.y / 2, 0});
    b.axis[2] = m.applyLinear({0, 0, c.size.z / 2});
    return b;
}

bool WorldBox::containsXY(const Vec2& p) const {
    // Solve p = center + s*axis0 + t*axis1 in the xy plane.
    float ax = axis[0].x, ay = axis[0].y, bx = axis[1].x, by = axis[1].y;
    float det = ax * by - bx * ay;
    // The two axes are in line when seen along z, so the box covers no area there.
    if (std::fabs(det) < 1e-9f) return false;
    float dx = p.x - center.x, dy = p.y - center.y;
    float s = (dx * by - bx * dy) / det;
    float t = (ax * dy - dx * ay) / det;
    // The axes reach from the centre to the faces, so -1 to 1 spans the box, edges included.
    return std::fabs(s) <= 1 && std::fabs(t) <= 1;
}

bool overlaps(const WorldBox& a, const WorldBox& b) {
    // Separating-axis test for two oriented boxes.
    auto radius = [](const WorldBox& w, const Vec3& n) {
        return std::fabs(dot(w.axis[0], n)) + std::fabs(dot(w.axis[1], n)) + std::fabs(dot(w.axis[2], n));
    };
    Vec3 d = b.center - a.center;
    auto separated = [&](const Vec3& n) {
        // Two parallel edges have a zero cross product, which separates nothing.
        if (dot(n, n) < 1e-12f) return false;
        // n need not have length 1, as both sides grow with it. Boxes that just touch overlap:
        // half sizes of 1 with centres 2 apart give 2 against 2.000001.
        return std::fabs(dot(d, n)) > radius(a, n) + radius(b, n) + 1e-6f;
    };
    for (const Vec3& n : a.axis)
        if (separated(n)) return false;
    for (const Vec3& n : b.axis)
        if (separated(n)) return false;
    for (const Vec3& n : a.axis)
        for (const Vec3& m : b.axis)
            if (separated(cross(n, m))) return false;
    return true;
}

void Physics::step(float dt) {
    for (Object* o : m_world.objects(Carries::Body)) {
        auto* body = o->get<RigidBody>();
        if (!body || !o->activeInHierarchy()) continue;
        if (body->useGravity) {
            body->velocity.y += gravity * dt;
            // Uses the velocity just updated: from rest, a dt of 0.02 gives -0.1962 and a move of
            // -0.003924. Bodies without gravity are not moved by their velocity here.
            o->setPosition(o->position() + body->velocity * dt);
        }
    }
    // Must come before the boxes are built, so that they include these moves.
    m_world.tweens().applyBodies();

    struct Entry {
        Object* obj;
        WorldBox box;
        bool body;
    };
    std::vector<Entry> live;
    for (Object* o : m_world.objects(Carries::Collider)) {
        auto* c = o->get<Collider>();
        if (!c || !c->enabled || !o->activeInHierarchy()) continue;
        live.push_back({o, worldBox(*o, *c), (o->carries() & Carries::Body) != 0});
    }

    // Only pairs with a body can touch, and scenes carry few bodies: test each body against
    // everything, visiting a body-body pair once.
    std::set<Key> now;
    std::vector<std::pair<ObjectId, ObjectId>> began;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (!live[i].body) continue;
        for (std::size_t j = 0; j < live.size(); ++j) {
            // With bodies at 0 and 2 and a plain collider at 1, body 0 tests 1 and 2, and body 2
            // tests only 1.
            if (j == i || (live[j].body && j < i)) continue;
            if (!overlaps(live[i].box, live[j].box)) continue;
            std::size_t a = std::min(i, j), b = std::max(i, j);
            Key k{live[a].obj->id(), live[b].obj->id()};
            now.insert(k);
            // m_contacts still holds the previous step's pairs here, so a lasting contact is not
            // reported again.
            if (!m_contacts.count(k)) began.push_back({k.a, k.b});
        }
    }
    // Pairs that parted are dropped, so meeting again counts as a new contact.
    m_contacts = std::move(now);

    // Handlers run after the contacts are known, so they may change anything.
    auto notify = [this](ObjectId self, ObjectId other) {
        Object* s = m_world.get(self);
        for (std::size_t i = 0; s && i < s->behaviours().size(); ++i) {
            Object* o = m_world.get(other);
            if (!o || !s->activeInHierarchy()) return;
            Behaviour* b = s->behaviours()[i].get();
            if (!b->enabled() || b->doomed()) continue;
            m_world.guard([&] { b->OnTriggerEnter(*o); });
            // The handler may have destroyed either object, so both are looked up again by id
            // before the next one.
            s = m_world.get(self);
        }
    };
    for (auto [a, b] : began) {
        notify(a, b);
        notify(b, a);
    }
}

}  // namespace eng
