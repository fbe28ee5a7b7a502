// Objects, hooks, calls by name, scene loads and the frame order.

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "tests/support/test_world.h"

using test::Recorder;
using test::TestWorld;

namespace {

// Exercises a World through small scenes: lookups, messages, hooks, delayed calls, routines,
// services, scene loads and walks over its objects. Most tests spawn objects, step frames and
// compare the notes their behaviours left. Recorder writes through one static sink, which the
// fixture points at its own `calls` before a test and clears after it, so no note goes to a vector
// that is gone. Adding a Recorder already notes its Awake, hence the calls.clear() before the part
// under test. destroy() and loadScene() take effect at the end of a frame, so what they do is
// checked on both sides of t.frame().
struct WorldTest : ::testing::Test {
    TestWorld t;
    std::vector<std::string> calls;
    void SetUp() override { Recorder::sink = &calls; }
    void TearDown() override { Recorder::sink = nullptr; }
};

/// Looks up a name every frame; a missing one must stop only this hook.
struct Seeker : eng::Script<Seeker> {
    std::string wanted;
    int found = 0;
    void Update() override {
        // A missing name leaves the hook here, before the count, so `found` holds only the Updates
        // whose lookup succeeded.
        find(wanted);
        ++found;
    }
};

/// Loads another scene and keeps going in the same step.
struct Loader : eng::Script<Loader> {
    // Lists go() under the name that sendMessage uses to reach it.
    static void operations(eng::Operations<Loader>& ops) { ops.add("go", &Loader::go); }
    bool after = false;
    void go() {
        world().loadScene("empty");
        after = true;  // the rest of the step still runs
    }
};

}  // namespace

TEST_F(WorldTest, FindSeesOnlyActiveObjects) {
    t.build(R"([{"name": "Panel", "active": false, "children": [{"name": "Ok"}]},
                {"name": "Sun"}])"_json);
    EXPECT_NE(t.world.find("Sun"), nullptr);
    EXPECT_EQ(t.world.find("Panel"), nullptr);
    EXPECT_EQ(t.world.find("Ok"), nullptr) << "a child of an inactive parent is inactive too";
    EXPECT_THROW(t.world.require("Ok"), eng::MissingObject);

    eng::Object& sun = t.get("Sun");
    // The id is kept because it can be asked about after the object is gone; the `sun` reference
    // must not be used once the frame below has run.
    eng::ObjectId id = sun.id();
    t.world.destroy(sun);
    EXPECT_NE(t.world.get(id), nullptr) << "destruction waits for the end of the frame";
    t.frame();
    EXPECT_EQ(t.world.get(id), nullptr);
    EXPECT_EQ(t.world.find("Sun"), nullptr);
    eng::Object& again = t.spawn("Sun");
    EXPECT_EQ(t.world.get(id), nullptr) << "a reused slot must not revive an old handle";
    EXPECT_EQ(t.world.find("Sun"), &again);
}

TEST_F(WorldTest, MessagesReachEveryBehaviourThatAnswers) {
    eng::Object& o = t.spawn("Box");
    o.addBehaviour<Recorder>();
    // Stands between the two Recorders and answers none of these messages, to show that such a
    // behaviour is passed over and the message goes on to the next one.
    o.addBehaviour<Seeker>().setEnabled(false);
    o.addBehaviour<Recorder>();
    calls.clear();
    t.world.sendMessage(o, "ping");
    t.world.sendMessage(o, "nobodyAnswers");
    t.world.sendMessage(o, "");
    t.world.sendMessage(o, "number", 7);
    t.world.sendMessage(o, "pong", 3);  // a number given to a plain operation is dropped
    EXPECT_EQ(calls, (std::vector<std::string>{"Box.ping", "Box.ping", "Box.number:7", "Box.number:7", "Box.pong",
                                               "Box.pong"}));
    // Neither an unanswered name nor an empty one counts as a missing object, so no "miss" entry
    // appears in the trace.
    EXPECT_TRUE(t.of("miss").empty());
}

TEST_F(WorldTest, MissingObjectStopsOnlyTheStepThatNeededIt) {
    eng::Object& o = t.spawn("Seeker");
    auto& lost = o.addBehaviour<Seeker>();
    lost.wanted = "Nowhere";
    // Added second, so its Update comes after the one that fails in the same frame and shows that
    // the failure did not end the round of hooks.
    auto& fine = t.spawn("Other").addBehaviour<Seeker>();
    fine.wanted = "Seeker";
    t.frame();
    t.frame();
    EXPECT_EQ(lost.found, 0);
    EXPECT_EQ(fine.found, 2);
    // One entry per frame: the hook that failed is not switched off but tries again in the next
    // frame.
    EXPECT_EQ(t.of("miss"), (std::vector<std::string>{"Nowhere", "Nowhere"}));
}

TEST_F(WorldTest, HooksRunAwakeThenStartThenUpdateAndStartWaitsForEnable) {
    eng::Object& o = t.spawn("A");
    auto& r = o.addBehaviour<Recorder>();
    EXPECT_EQ(calls, std::vector<std::string>{"A.Awake"}) << "a behaviour added in play wakes at once";
    // Disabled before its first frame, when Start would have run.
    r.setEnabled(false);
    t.frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.disable"})) << "a disabled behaviour does not start";
    r.setEnabled(true);
    t.frame();
    t.frame();
    // Start is held back until the behaviour is enabled, then runs once, not again in the second
    // frame. Counting this one note leaves the others out of the check.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.Start"), 1);
}

TEST_F(WorldTest, LoadSceneFinishesTheStepAndSwitchesAtTheEndOfTheFrame) {
    t.spawn("Old");
    eng::Object& keeper = t.spawn("Music");
    keeper.dontDestroyOnLoad();
    auto& l = t.spawn("Loader").addBehaviour<Loader>();
    auto& rec = t.spawn("Timer").addBehaviour<Recorder>();
    // Due at 0.5 s, well after the load at the end of the next frame; the full second advanced
    // below would bring it out if it were still pending.
    t.world.scheduler().invoke(rec, "ping", 0.5f);
    t.world.sendMessage(l.object(), "go");
    // Read before the frame ends, while the Loader object still exists; the scene switch takes it
    // away.
    EXPECT_TRUE(l.after);
    EXPECT_NE(t.world.find("Old"), nullptr) << "the old scene stays until the frame ends";
    t.frame();
    EXPECT_EQ(t.world.sceneName(), "empty");
    EXPECT_EQ(t.world.find("Old"), nullptr);
    EXPECT_NE(t.world.find("Music"), nullptr);
    calls.clear();
    t.advance(1);
    EXPECT_TRUE(calls.empty()) << "a scene load drops pending delayed calls";
    EXPECT_EQ(t.of("scene"), std::vector<std::string>{"empty"});
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPositionAndAnglesReadInRange) {
    eng::Object& basket = t.spawn("Basket");
    basket.setLocalPosition({2, 1, 0});
    basket.setLocalScale({2, 2, 1});
    basket.setLocalEulerAngles({0, 0, 90});
    eng::Object& olive = t.spawn("Olive");
    olive.setPosition({3, -1, 0});
    // setParent recomputes the local position so that the world position stays. The offset from
    // the basket is (1, -2); turned back by 90 degrees it is (-2, -1), and divided by the scale of
    // 2 it gives a local (-1, -0.5).
    olive.setParent(&basket);
    eng::Vec3 p = olive.position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
    EXPECT_EQ(basket.childCount(), 1);
    EXPECT_EQ(&basket.child(0), &olive);
    EXPECT_THROW(basket.child(1), eng::MissingObject);

    olive.setLocalEulerAngles({0, 0, -30});
    // Angles are read from 0 up to 360, so -30 comes back as 330. With the parent's 90 the world
    // angle is 420, read as 60.
    EXPECT_NEAR(olive.localEulerAngles().z, 330, 1e-4);
    EXPECT_NEAR(olive.eulerAngles().z, 60, 1e-4);
    // Sets the world angle, so the parent's 90 degrees must not be added to the 10 read back.
    olive.setEulerAngles({0, 0, 10});
    EXPECT_NEAR(olive.eulerAngles().z, 10, 1e-4);
}

TEST_F(WorldTest, DelayedCallsFireOnceEachInGameTime) {
    auto& r = t.spawn("Clock").addBehaviour<Recorder>();
    // A step of no length runs Start without moving the clock, so the delays below count from
    // zero.
    t.world.advance(0);  // let it start
    t.world.scheduler().invoke(r, "ping", 0.5f);
    t.world.scheduler().invoke(r, "pong", 0.25f);
    t.world.scheduler().invoke(r, "ping", 0.5f);
    calls.clear();
    t.advance(0.3f);
    EXPECT_EQ(calls, std::vector<std::string>{"Clock.pong"});
    t.advance(0.3f);
    // At 0.6 s both pings are past their 0.5 s. The same call asked for twice is kept twice, not
    // merged.
    EXPECT_EQ(calls, (std::vector<std::string>{"Clock.pong", "Clock.ping", "Clock.ping"}));
    t.advance(2);
    EXPECT_EQ(calls.size(), 3u);
}

namespace {
struct Blinker : eng::Script<Blinker> {
    std::vector<double> at;
    void Start() override { startRoutine(cycle()); }
    // Never returns by itself; it ends only when the scheduler drops it along with its object's
    // activity or life.
    eng::Routine cycle() {
        for (;;) {
            co_await eng::Wait{0.2f};
            at.push_back(world().time());
        }
    }
};
}  // namespace

TEST_F(WorldTest, RoutinesWaitInGameTimeAndStopWithTheirObject) {
    eng::Object& o = t.spawn("Star");
    auto& b = o.addBehaviour<Blinker>();
    t.advance(0.7f, 0.05f);
    // Start runs in the first frame, at 0.05 s, so the waits end near 0.25, 0.45 and 0.65 s; a
    // fourth would end near 0.85, after the 0.7 s played.
    ASSERT_EQ(b.at.size(), 3u);
    EXPECT_NEAR(b.at[0], 0.25, 1e-4) << "the first wait starts at the frame that started it";
    o.setActive(false);
    t.advance(1, 0.05f);
    o.setActive(true);
    EXPECT_EQ(b.at.size(), 3u) << "deactivating the object ends its routines";
    t.world.destroy(o);
    t.frame();
    EXPECT_EQ(t.world.scheduler().routines(), 0u);
}

TEST_F(WorldTest, FrameOrderIsInputHooksSchedulerTweensPhysics) {
    // One frame in which every stage has something to say.
    t.build(R"([{"name": "Main Camera", "camera": {}},
                {"name": "Hand", "position": [0, 0], "collider": {}, "body": {}},
                {"name": "Zone", "position": [5, 0], "collider": {}}])"_json);
    auto& hand = t.get("Hand").addBehaviour<Recorder>();
    t.get("Zone").addBehaviour<Recorder>();
    struct Ticker : eng::Script<Ticker> {
        void Update() override { test::Recorder::sink->push_back("update"); }
    };
    t.spawn("Ticker").addBehaviour<Ticker>();
    // With no delay it is due in the very next frame, at the scheduler's turn.
    t.world.scheduler().invoke(hand, "pong", 0);
    // Takes 0.01 s, less than the 0.02 s frame, so the tween both ends and sends its "ping" within
    // that frame. It leaves Hand on top of Zone, which is what gives physics a contact to report.
    eng::moveTo(t.get("Hand"), eng::Tween().setX(5).setTime(0.01f).onComplete("ping", t.get("Hand")));
    t.pointer(eng::PointerEvent::Type::Down, 0, 0);
    calls.clear();
    t.frame(0.02f);
    // Read by stage: the press comes from input, the Starts and "update" from the hooks, "pong"
    // from the scheduler, "ping" from the tween. The two enter notes come last, because physics
    // sees Hand where the tween has just put it.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hand.down", "Hand.Start", "Zone.Start", "update", "Hand.pong",
                                               "Hand.ping", "Hand.enter:Zone", "Zone.enter:Hand"}));
}

// --- The game's services ---

namespace {
/// Notes, as it goes, whether the objects of its World were already gone.
struct Ledger {
    // Null until a test sets it, so the Ledger of the second World goes without a note.
    std::vector<std::string>* sink = nullptr;
    int value = 0;
    ~Ledger() {
        if (sink) sink->push_back("ledger gone");
    }
};
struct Owner : eng::Script<Owner> {
    std::vector<std::string>* sink = nullptr;
    ~Owner() override {
        if (sink) sink->push_back("object gone");
    }
};
}  // namespace

TEST(WorldServices, OnePerWorldMadeOnFirstUseAndGoneAfterTheObjects) {
    // Declared outside the block so that it outlives both Worlds, whose destructors write to it.
    std::vector<std::string> order;
    {
        TestWorld one, two;
        one.world.service<Ledger>().value = 3;
        EXPECT_EQ(one.world.service<Ledger>().value, 3) << "the same one every time";
        EXPECT_EQ(two.world.service<Ledger>().value, 0) << "another World has its own";
        one.world.service<Ledger>().sink = &order;
        one.spawn("Keeper").addBehaviour<Owner>().sink = &order;
    }
    // Objects go first, so a behaviour's destructor can count on the services of its World still
    // being there.
    EXPECT_EQ(order, (std::vector<std::string>{"object gone", "ledger gone"}));
}

// --- Walks over the objects ---

namespace {
/// Notes each Update as "Name.Update"; with `spawn`, its first Update makes that many objects
/// that note theirs too (enough that the World's list must grow), and destroys "Doomed".
struct Counter : eng::Script<Counter> {
    int spawn = 0;
    void Update() override {
        Recorder::sink->push_back(object().name() + ".Update");
        // exchange sets `spawn` to 0 while taking its value, so later Updates of the same object
        // make nothing more.
        for (int i = 0, n = std::exchange(spawn, 0); i < n; ++i)
            world().create("New" + std::to_string(i)).addBehaviour<Counter>();
        // Each Counter runs this line, but only the one on "Spawner" may destroy, so "Doomed"
        // never destroys itself when its own Update runs.
        if (eng::Object* d = world().find("Doomed"); d && object().name() == "Spawner") world().destroy(*d);
    }
};
/// Loads the empty scene at once from its Update, as a tool or a test may.
struct LoadsNow : eng::Script<LoadsNow> {
    // The load removes the object running this hook as well, so nothing follows the call.
    void Update() override { world().loadSceneNow("empty"); }
};

std::vector<std::string> names(const eng::ObjectList& list) {
    std::vector<std::string> out;
    for (eng::Object* o : list) out.push_back(o->name());
    return out;
}
}  // namespace

TEST_F(WorldTest, ObjectsMadeDuringTheHooksUpdateFromTheNextFrameAndDestroyedOnesStop) {
    t.spawn("Spawner").addBehaviour<Counter>().spawn = 300;
    t.spawn("Doomed").addBehaviour<Counter>();
    t.spawn("After").addBehaviour<Counter>();
    t.frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Spawner.Update", "After.Update"}))
        << "the new objects wait for the next frame; the doomed one has no more Updates";
    // Spawner, After and the 300 new ones; Doomed has left the list by the end of the frame.
    EXPECT_EQ(t.world.objectCount(), 302u);
    calls.clear();
    t.frame();
    ASSERT_EQ(calls.size(), 302u);
    EXPECT_EQ(calls[0], "Spawner.Update");
    EXPECT_EQ(calls[1], "After.Update");
    // New objects join the end of the list in the order they were made, so they update after those
    // already there.
    EXPECT_EQ(calls[2], "New0.Update");
    EXPECT_EQ(calls.back(), "New299.Update");
}

TEST_F(WorldTest, AWalkPassesOverWhatASceneLoadDuringItDestroysAndSeesNoneOfTheNewScene) {
    eng::Object& keeper = t.spawn("Keeper");
    keeper.dontDestroyOnLoad();
    t.spawn("Loader").addBehaviour<LoadsNow>();
    // Placed after the Loader, so any of them still visited after the load would leave its Update
    // in `calls`.
    for (int i = 0; i < 50; ++i) t.spawn("Old" + std::to_string(i)).addBehaviour<Counter>();
    eng::Object& kept = t.spawn("Kept");
    kept.dontDestroyOnLoad();
    kept.addBehaviour<Counter>();
    t.frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Kept.Update"}) << "the old scene's objects went before their turn";
    // Survivors keep their order, and the camera of the newly loaded scene comes after them.
    EXPECT_EQ(names(t.world.objects()), (std::vector<std::string>{"Keeper", "Kept", "Main Camera"}));

    // The same seen from a walk held by hand: places stay while it lasts, and close after.
    t.spawn("Loader").addBehaviour<LoadsNow>();
    t.spawn("Late");
    std::vector<std::string> seen;
    for (eng::Object* o : t.world.objects()) {
        seen.push_back(o->name());
        // Loads while the walk is at its first object, so the Loader and Late are still ahead and
        // must be passed over, as must the camera the load brings in. Kept, also ahead, must still
        // be reached.
        if (o->name() == "Keeper") t.world.loadSceneNow("empty");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Keeper", "Kept"}));
    calls.clear();
    t.frame();
    // The second Loader went with the load inside the walk, so it has no Update here to load the
    // scene again.
    EXPECT_EQ(calls, std::vector<std::string>{"Kept.Update"});
    EXPECT_EQ(names(t.world.objects()), (std::vector<std::string>{"Keeper", "Kept", "Main Camera"}));
}

TEST_F(WorldTest, AWalkOfWhatObjectsCarryListsThemInSceneOrderAsTheyChange) {
    t.build(R"([{"name": "Art", "sprite": {"image": "a.svg"}},
                {"name": "Ball", "collider": {}, "body": {}},
                {"name": "Zone", "collider": {}},
                {"name": "Door", "spriteAnimator": {"clips": {"swing": {"frames": ["a"], "fps": 10}}}},
                {"name": "Smoke", "particles": {"rate": 5}},
                {"name": "Shed", "active": false, "children": [{"name": "Fan", "animator": {"clips": []}}]}])"_json);
    auto& rec = t.spawn("Script").addBehaviour<Recorder>();
    // Art gets its body after Ball has one, yet is listed before it: the order is that of the
    // scene, not of when a part was added.
    t.get("Art").add<eng::RigidBody>();  // a body given later keeps the object's place
    using eng::Carries;
    struct Case {
        std::uint8_t carrying;
        std::vector<std::string> listed;
    };
    // The value is a set of bits, and an object is listed if it carries at least one of them: Body
    // with Collider gives Art, Ball and Zone, each once. Zero asks for everything. Inactive
    // objects count too, so Fan is listed though its parent Shed is off.
    const std::vector<Case> cases{
        {Carries::Body, {"Art", "Ball"}},
        {Carries::Collider, {"Ball", "Zone"}},
        {Carries::Body | Carries::Collider, {"Art", "Ball", "Zone"}},
        {Carries::Animation, {"Door", "Smoke", "Fan"}},
        {Carries::Behaviours, {"Script"}},
        {0, {"Art", "Ball", "Zone", "Door", "Smoke", "Shed", "Fan", "Script"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(t.world.objects(c.carrying)), c.listed) << int(c.carrying);

    // Removes the only behaviour but leaves its object in the world, so the Behaviours walk must
    // drop an object that has merely stopped carrying one.
    rec.object().destroyBehaviour(rec);
    t.world.destroy(t.get("Ball"));
    t.frame();
    EXPECT_TRUE(t.world.objects(Carries::Behaviours).empty());
    // Ball leaves both kinds at once, while Art stays for its body and Zone for its collider.
    EXPECT_EQ(names(t.world.objects(Carries::Body | Carries::Collider)), (std::vector<std::string>{"Art", "Zone"}));
}
