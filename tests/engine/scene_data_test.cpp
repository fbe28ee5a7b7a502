// Scene data: includes, repeats, references, and errors that name file, object and field.

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/button.h"
#include "tests/support/test_world.h"

using test::TestWorld;

namespace {

// A script with one field of each kind the tests need: a reference, a list of references and a
// number. The keys given in fields() are the ones the JSON must use, and errors join them to the
// registered class name, as in 'Panel.Loading'.
struct Panel : eng::Script<Panel> {
    eng::ObjectRef Loading;
    std::vector<eng::ObjectRef> slots;
    float speed = 0;
    static void fields(eng::Fields<Panel>& f) {
        f.add("Loading", &Panel::Loading).add("slots", &Panel::slots).add("speed", &Panel::speed);
    }
};

struct SceneDataTest : ::testing::Test {
    TestWorld t;
    // Registration has to come before any build that names the class, or the loader refuses it as
    // an unknown behaviour.
    void SetUp() override { t.registry.add<Panel>("Panel"); }
    // Builds the objects and hands back the text of the DataError. A build that succeeds has no
    // such text to give, so bad data that slips through fails the caller's search for the expected
    // words. Any other exception type passes through and fails the test.
    std::string errorOf(const nlohmann::json& objects) {
        try {
            t.build(objects);
        } catch (const eng::DataError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(SceneDataTest, ReferencesReachInactiveObjectsAndPaths) {
    // Script is listed first and points at objects that come after it, so references can only be
    // settled once the whole list is known. One target is inactive and one is a child reached by a
    // path, and both must still be found.
    t.build(R"([{"name": "Script", "behaviours": [{"class": "Panel", "Loading": "LoadingPanel", "speed": 0.5,
                                                   "slots": ["Basket/Slot", "LoadingPanel"]}]},
                {"name": "LoadingPanel", "active": false},
                {"name": "Basket", "children": [{"name": "Slot", "position": [1, 2]}]}])"_json);
    Panel* p = t.get("Script").behaviour<Panel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Loading->name(), "LoadingPanel");
    EXPECT_FALSE(p->Loading->activeSelf());
    ASSERT_EQ(p->slots.size(), 2u);
    // The y of 2 comes from the position [1, 2] of Slot, which shows that the path led to the
    // child and not to Basket.
    EXPECT_FLOAT_EQ(p->slots[0]->localPosition().y, 2);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
}

TEST_F(SceneDataTest, IncludesAndRepeatsKeepFilesShort) {
    // The repeat counts from 1 and adds the step once for each copy after the first: with position
    // [0, 1] and step [0.5, 0, 0], Olive1 is at x 0, Olive2 at 0.5 and Olive3 at 1, all at y 1.
    // The {i} mark is filled in inside behaviours as well as in the name.
    t.build(R"([{"name": "Script", "behaviours": [{"class": "Recorder"}]},
                {"include": "shared/pair"},
                {"include": "shared/button", "position": [4, 1]},
                {"repeat": 3, "name": "Olive{i}", "position": [0, 1], "step": [0.5, 0, 0], "tag": "olive",
                 "behaviours": [{"class": "Button", "ObjectNumber": "{i}", "TouchUp": "number", "targetObject": "Script"}]}])"_json);
    EXPECT_FLOAT_EQ(t.get("Left").localPosition().x, -1);
    EXPECT_FLOAT_EQ(t.get("Next").localPosition().x, 4) << "keys beside an include override the included object";
    EXPECT_EQ(t.get("Next").behaviour<eng::Button>()->TouchUp, "ping");
    EXPECT_FLOAT_EQ(t.get("Olive3").localPosition().x, 1);
    EXPECT_FLOAT_EQ(t.get("Olive3").localPosition().y, 1);
    // The JSON gives this field as the string "{i}", yet after the repeat is filled in it must be
    // accepted as the whole number 2.
    EXPECT_EQ(t.get("Olive2").behaviour<eng::Button>()->ObjectNumber, 2);
    EXPECT_EQ(t.get("Olive1").tag(), "olive");
}

TEST_F(SceneDataTest, BadDataNamesTheFileTheObjectAndTheField) {
    // A list of objects that must be refused, with a part of the message it must give. The
    // expected part is matched anywhere in the message, so many cases leave out the file or the
    // object and keep to what is particular to them.
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Some cases can be judged from one object alone, such as a wrong type or an unknown key.
    // Others need the rest of the scene: a reference to Ghost, a prompt that points to Basket, or
    // a button whose operation must exist on its target. A new rule in the loader should get its
    // own entry here.
    const Case cases[] = {
        {R"([{"name": "A", "position": "left"}])", "test.json: object 'A': field 'position': expected [x, y]"},
        {R"([{"name": "A", "sprite": {"image": "box.svg", "order": 1.5}}])",
         "object 'A': field 'sprite.order': expected a whole number"},
        {R"([{"name": "A", "sprite": {"image": "box.svg", "colour": [1, 1, 1]}}])",
         "field 'sprite.colour': unknown key"},
        {R"([{"name": "A", "behaviours": [{"class": "Nope"}]}])",
         "object 'A': field 'behaviours.class': unknown behaviour Nope"},
        {R"([{"name": "A", "behaviours": [{"class": "Panel", "Loading": "Ghost"}]}])",
         "field 'Panel.Loading': refers to Ghost"},
        {R"([{"name": "A", "behaviours": [{"class": "Panel", "speeed": 1}]}])", "field 'Panel.speeed': no such field"},
        {R"([{"name": "A", "behaviours": [{"class": "Button", "ObjectNumber": true}]}])",
         "field 'Button.ObjectNumber': expected a whole number"},
        {R"([{"name": "A", "sprite": {"image": "box.svg", "size": [1, 1], "whole": "yes"}}])",
         "object 'A': field 'sprite.whole': expected true or false"},
        {R"([{"name": "A", "sprite": {"image": "box.svg", "whole": true}}])",
         "object 'A': field 'sprite.whole': a sprite seen whole needs its size"},
        {R"([{"name": "A", "tiled": {"image": "box.svg", "size": [9, 1], "extend": true, "whole": true}}])",
         "object 'A': field 'tiled.whole': art that goes on to the window's edges is never seen whole"},
        {R"([{"tag": "x"}])", "field 'name': every object needs a name"},
        {R"([{"include": "../secrets"}])", "field 'include': must be a path inside the scenes folder"},
        {R"([{"include": "shared/missing"}])", "scenes/shared/missing.json: cannot be read"},
        {R"([{"include": "shared/pair", "position": [0, 0]}])", "has several objects, so it takes no overrides"},
        {R"([{"name": "A", "sound": {"clip": "/etc/passwd"}}])",
         "field 'sound.clip': must be a file inside scenes/sounds"},
        {R"([{"name": "A", "sprite": {"image": "box.svg"}, "text": {"text": "hi"}}])",
         "field 'text': an object draws one thing"},
        {R"([{"name": "A", "sound": {"clip": "x.ogg", "voice": true, "loop": true}}])",
         "field 'sound.voice': a spoken line neither loops"},
        {R"([{"name": "A", "prompt": {"to": "B"}}])",
         "object 'A': field 'prompt.say': a step needs its spoken instruction"},
        {R"([{"name": "A", "prompt": [{"say": "Hi!"}, {"say": "Go!", "to": 3}]}])",
         "field 'prompt[1].to': expected a name or a list"},
        {R"([{"name": "A", "prompt": {"say": "Hi!", "when": 3}}])", "field 'prompt.when': unknown key"},
        {R"([{"name": "A", "prompt": {"say": "Hi!", "to": ["B", "Basket"]}}, {"name": "B"}])",
         "object 'A': field 'prompt.to': names Basket, which the scene does not hold"},
        {R"([{"name": "A", "animator": {"clips": [{"tracks": [{"property": "wobble"}]}]}}])",
         "field 'animator.clips.tracks.property'"},
        {R"([{"name": "S", "behaviours": [{"class": "Panel"}]},
             {"name": "B", "collider": {}, "behaviours": [{"class": "Button", "targetObject": "S", "TouchUp": "nextBtn"}]}])",
         "object 'B': field 'Button.TouchUp': no behaviour on S has an operation nextBtn"},
        {R"([{"name": "Rambi", "animator": {"clips": [{"events": [[0.5, "digg"]]}]}}])",
         "object 'Rambi': field 'animator.events': no behaviour on Rambi has an operation digg"},
    };
    // Every case builds in the same world, so a refused list must not spoil the builds that follow
    // it.
    for (const Case& c : cases) {
        std::string err = errorOf(nlohmann::json::parse(c.objects));
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.objects << "\n  gave: " << err;
    }
    EXPECT_EQ(t.world.find("A"), nullptr) << "nothing half-built is left behind by a failed load";
}

TEST_F(SceneDataTest, AFailedSceneLoadLeavesNothingHalfBuilt) {
    // A world of its own, apart from the fixture's, so the count of zero speaks for this failed
    // load and nothing else.
    TestWorld w;
    EXPECT_THROW(w.world.loadSceneNow("no_such_scene"), eng::DataError);
    EXPECT_EQ(w.world.objectCount(), 0u);
}

TEST_F(SceneDataTest, MissingArtIsOneErrorAndTheLoadGoesOn) {
    // Unlike bad data, a missing picture does not throw: the object is still made, and a single
    // error line names both the object and the path looked for.
    t.build(R"([{"name": "Tree", "sprite": {"image": "trees/oak.svg"}}])"_json);
    EXPECT_NE(t.world.find("Tree"), nullptr);
    auto errors = t.of("error");
    // An ASSERT, because the next lines read errors[0] and must not run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("object 'Tree'"), std::string::npos);
    EXPECT_NE(errors[0].find("scenes/art/trees/oak.svg"), std::string::npos);
}

TEST(GameScenes, EverySceneFileBuildsWithAllItsArtAndSoundsAndNoErrorLine) {
    // Every scene the game ships builds without a data error, and a missing picture or sound
    // (which the loader reports as an error line and goes on) is a failure too.
    namespace fs = std::filesystem;
    std::size_t scenes = 0;
    for (auto& entry : fs::directory_iterator(OLIVE_SOURCE_DIR "/scenes")) {
        // The chain file lies in the same folder but is not a scene. The iterator does not go into
        // subfolders, so pieces kept there for including are not loaded as scenes in their own
        // right.
        if (entry.path().extension() != ".json" || entry.path().stem() == "chain") continue;
        // A new world for each scene keeps the objects and error lines of one from being counted
        // against the next.
        TestWorld w(OLIVE_SOURCE_DIR "/scenes");
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++scenes;
        // An ASSERT leaves the whole test at the first scene that throws, so scenes after it go
        // unchecked in that run.
        ASSERT_NO_THROW(w.world.loadSceneNow(name));
        EXPECT_GT(w.world.objectCount(), 1u);
        EXPECT_EQ(w.of("error"), std::vector<std::string>{});
    }
    // Without this floor the test would pass on an empty folder, since the loop would have nothing
    // to check. It has to go up when scenes are added if it is to notice one going missing.
    EXPECT_GE(scenes, 11u) << "ten scenes of the chain and the break screen";
}
