// The chain of scenes (scenes/chain.json): what a broken file says, and where Next goes.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/errors.h"
#include "engine/core/scene_chain.h"
#include "tests/platform/olive_process.h"
#include "tests/support/test_world.h"

namespace {

// One refused text and a fragment its error must hold. The test searches for `says` inside the
// message, so the message may carry more text around it.
struct BadChain {
    const char* text;
    const char* says;
};

TEST(SceneChain, RefusesABrokenFileNamingTheFileAndTheField) {
    // The cases go from text that is not JSON, through a chain of the wrong shape, to bad names
    // inside a proper list. A repeated name is refused because after() is asked by name alone: in
    // a, b, a the scene after "a" would be both "b" and nothing.
    for (const BadChain& c :
         {BadChain{"", "x.json: not valid JSON"},
          BadChain{"[]", "x.json: field chain: a list of scene names is needed"},
          BadChain{R"({"chain": []})", "x.json: field chain: a list of scene names is needed"},
          BadChain{R"({"chain": "farming"})", "x.json: field chain: a list of scene names is needed"},
          BadChain{R"({"chain": ["farming", 3]})", "x.json: field chain: 3 is not a scene name"},
          BadChain{R"({"chain": ["../etc/passwd"]})", "x.json: field chain: \"../etc/passwd\" is not a scene name"},
          BadChain{R"({"chain": ["a", "b", "a"]})", "x.json: field chain: a comes twice"}}) {
        try {
            eng::SceneChain::parse(c.text, "x.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const eng::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(SceneChain, GivesTheSceneAfterEachOneAndNothingAfterTheLast) {
    eng::SceneChain chain = eng::SceneChain::parse(R"({"chain": ["title", "orchard", "press"]})", "x.json");
    EXPECT_EQ(chain.after("title"), "orchard");
    EXPECT_EQ(chain.after("orchard"), "press");
    // The last scene and a name the chain does not hold get the same answer, so a caller cannot
    // tell the two apart by it.
    EXPECT_EQ(chain.after("press"), "");
    EXPECT_EQ(chain.after("elsewhere"), "");
}

/// Fills a scenes folder with empty scenes "a" and "b" and, unless `chain` is null, a chain.
void writeScenes(const test::TempDir& dir, const char* chain) {
    for (const char* s : {"a", "b"}) std::ofstream(dir.file(std::string(s) + ".json")) << R"({"objects": []})";
    if (chain) std::ofstream(dir.file("chain.json")) << chain;
}

TEST(SceneChain, NextLoadsTheSceneAfterTheCurrentOneAtTheEndOfTheFrame) {
    test::TempDir dir;
    writeScenes(dir, R"({"chain": ["a", "b"]})");
    test::TestWorld t(dir.path());
    t.world.loadSceneNow("a");
    t.world.loadNextScene();
    // loadNextScene() only asks for the change; the current scene stays in place until frame() has
    // run.
    EXPECT_EQ(t.world.sceneName(), "a");
    t.frame();
    EXPECT_EQ(t.world.sceneName(), "b");
    EXPECT_EQ(t.of("error"), std::vector<std::string>{});

    t.world.loadNextScene();  // the last one: nowhere to go
    t.frame();
    EXPECT_EQ(t.world.sceneName(), "b");
    EXPECT_EQ(t.of("error"), std::vector<std::string>{"no scene comes after \"b\" in the chain of scenes"});
}

TEST(SceneChain, NextWithoutAChainFileSaysSoAndStays) {
    test::TempDir dir;
    // Scenes "a" and "b" are still written, so loading "a" works and the missing chain is the one
    // thing that can go wrong.
    writeScenes(dir, nullptr);
    test::TestWorld t(dir.path());
    t.world.loadSceneNow("a");
    t.world.loadNextScene();
    t.frame();
    EXPECT_EQ(t.world.sceneName(), "a");
    EXPECT_EQ(t.of("error"), std::vector<std::string>{"scenes/chain.json: cannot be read"});
}

TEST(SceneChain, IsNoScene) {
    test::TestWorld t(OLIVE_SOURCE_DIR "/scenes");
    EXPECT_THROW(t.world.loadSceneNow("chain"), eng::DataError);
}

}  // namespace
