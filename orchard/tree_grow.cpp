/*
 * Runs the scene from watering to the basket's arrival as a chain of completions and timed calls.
 * OnTriggerEnter claims the can, marks the seed's bed and starts two tweens: the tilt ends in
 * startPartical, the tree's growth in aajacan. That either returns the can through add_drag for
 * another round or, at the third tree, goes on to Animationz, changeSprite, showolives and
 * aajabasket. OrchardState::mudcount decides the branch, so it has to be 0 before the first seed
 * is watered.
 */
#include "orchard/tree_grow.h"

#include <array>
#include <string_view>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "orchard/farming.h"
#include "orchard/farming_drag.h"
#include "orchard/orchard_state.h"
#include "shell/drag/leaves_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace orchard {

using eng::Ease;
using eng::Tween;

namespace {

/// One planting spot as the watering sees it.
struct Bed {
    std::string_view seed;  ///< the watering target
    // A pointer to member, so that a constant table row can name the flag to set in whichever
    // state object is passed.
    bool OrchardState::*watered;  ///< the flag the can's hint arrows follow
    eng::Vec2 canAt;  ///< where the can snaps to pour on it (local)
    std::string_view tree;
    std::string_view secondSeed;
};

constexpr std::array<Bed, 3> kBeds{{
    {"seed1", &OrchardState::tree1, {-3.54f, -0.35f}, "tree1", "seed11"},
    {"seed2", &OrchardState::tree2, {-1.21489f, 0.5219163f}, "tree2", "seed22"},
    {"seed3", &OrchardState::tree3, {1.488051f, -0.4662559f}, "tree3", "seed33"},
}};

// Null when no row has this name, so the caller must check before using the bed.
const Bed* bedOf(std::string_view seed) {
    for (const Bed& b : kBeds)
        if (b.seed == seed) return &b;
    return nullptr;
}

eng::Collider& colliderOf(eng::Object& obj) { return shell::component<eng::Collider>(obj, "collider"); }

}  // namespace

void TreeGrow::operations(eng::Operations<TreeGrow>& ops) {
    ops.add("startPartical", &TreeGrow::startPartical)
        .add("aajacan", &TreeGrow::aajacan)
        .add("add_drag", &TreeGrow::add_drag)
        .add("Animationz", &TreeGrow::Animationz)
        .add("changeSprite", &TreeGrow::changeSprite)
        .add("showolives", &TreeGrow::showolives)
        .add("aajabasket", &TreeGrow::aajabasket);
}

void TreeGrow::OnTriggerEnter(eng::Object& other) {
    if (object().name() != "Box" || other.tag() != "Growth") return;
    // The can's drag is destroyed below and then runs no release step, so its arrows have to be
    // cleared here.
    for (const char* arrow : {"Arrow1", "Arrow2", "Arrow3", "Arrow4"}) shell::hideSprite(find(arrow));
    OrchardState& state = world().service<OrchardState>();
    ++state.mudcount;

    eng::Object& can = find("watercan");
    can.destroyBehaviour<orchard::farmingDrag>();
    // The zone rests until the can is back in its place (add_drag): on its way home the can
    // passes over seeds not yet watered, and they must wait for the child.
    colliderOf(object()).enabled = false;

    // A watered seed must not enter the zone a second time.
    colliderOf(other).enabled = false;
    shell::hideSprite(other);
    eng::rotateTo(can, Tween().setZ(-60).setTime(1).setEase(Ease::Linear).onComplete("startPartical", object()));

    const Bed* bed = bedOf(other.name());
    if (!bed) return;
    state.*(bed->watered) = true;
    can.setLocalPosition({bed->canAt.x, bed->canAt.y, 0});
    // Growth waits 2 s and lasts 3 s, so aajacan comes at 5 s; the tilt ends at 1 s, which leaves
    // about 4 s of shower.
    eng::scaleTo(find(bed->tree),
                 Tween().setX(1).setY(1).setDelay(2).setTime(3).setEase(Ease::Linear).onComplete("aajacan", object()));
    shell::hideSprite(find(bed->secondSeed));
}

void TreeGrow::startPartical() {
    shell::playSound(world(), "showersound");
    shell::playParticles(world(), "water");
}

void TreeGrow::aajacan() {
    shell::stopSound(world(), "showersound");
    shell::component<eng::ParticleEffect>(find("water"), "particles").stop();
    eng::Object& can = find("watercan");
    int watered = world().service<OrchardState>().mudcount;
    if (watered <= 2) {
        eng::moveTo(
            can,
            Tween().setX(kCanRest.x).setY(kCanRest.y).local().setDelay(0.5f).setTime(1).setEase(Ease::EaseOutElastic));
        // The turn ends at 0.6 + 1 = 1.6 s and the move at 0.5 + 1 = 1.5 s, so the completion sits
        // on the turn: dragging returns only once the can is at rest.
        eng::rotateTo(can,
                      Tween().setZ(0).setDelay(0.6f).setTime(1).setEase(Ease::Linear).onComplete("add_drag", object()));
    } else if (watered == 3) {
        eng::moveTo(can, leaveOffScreen().onComplete("Animationz", object()));
    }
}

void TreeGrow::add_drag() {
    shell::praiseCue(world());
    shell::showSprite(find("Arrow1"));
    // OnTriggerEnter destroyed the old drag, so a new one is made, and the zone wakes with it for
    // the next seed.
    find("watercan").addBehaviour<orchard::farmingDrag>();
    colliderOf(object()).enabled = true;
}

void TreeGrow::Animationz() {
    for (const Bed& bed : kBeds) shell::component<eng::SpriteAnimator>(find(bed.tree), "sprite animator").play();
    invoke("changeSprite", 6);
}

void TreeGrow::changeSprite() {
    shell::praiseCue(world());
    shell::component<eng::Sprite>(find("tree1"), "sprite").setSprite("larg tree");
    shell::component<eng::Sprite>(find("tree3"), "sprite").setSprite("larg tree");
    shell::component<eng::Sprite>(find("tree2"), "sprite").setSprite("small tree");
    invoke("showolives", 2);
}

void TreeGrow::showolives() {
    eng::Object& olives = find("Olives");
    for (int i = 0; i < olives.childCount(); ++i) {
        eng::Object& olive = olives.child(i);
        eng::scaleTo(olive, Tween().setX(1).setY(1).setTime(2.5f).setEase(Ease::Linear));
        // OliveCollect undoes these three when it takes the olive in: the drag, the ButtonEffect
        // motion and the enabled collider.
        olive.addBehaviour<shell::leaves_Drag>();
        shell::addMotion(olive, "ButtonEffect");
        colliderOf(olive).enabled = true;
    }
    // Called directly, so both start together: the olives are full size at 2.5 s, the basket is in
    // place at 2 + 1 = 3 s.
    aajabasket();
}

void TreeGrow::aajabasket() {
    eng::moveTo(
        find("basket"),
        Tween().setX(-0.2457757f).setY(-1.991835f).local().setDelay(2).setTime(1).setEase(Ease::EaseOutElastic));
}

}  // namespace orchard
