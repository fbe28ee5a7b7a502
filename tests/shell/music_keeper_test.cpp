// The background music keeper across scene loads, with the game's shared/music piece.

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/services/bg_sound_controller.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

// Searches the world's object list instead of asking `Instance`, so an extra keeper cannot hide
// behind the registered one.
std::vector<eng::Object*> keepers(const eng::World& w) {
    std::vector<eng::Object*> out;
    for (eng::Object* o : w.objects())
        if (o->behaviour<shell::BgSoundController>()) out.push_back(o);
    return out;
}

}  // namespace

// Loads the title three times with another scene in between. The object, the answer of `Instance`
// and the sound log must all still point to the first keeper.
TEST(MusicKeeper, TheFirstKeeperPlaysOnAndAReloadedTitleBringsNoSecondMusic) {
    ShellWorld t(shelltest::fixtureScenes());
    t.world.loadSceneNow("title");
    t.frame();
    ASSERT_EQ(keepers(t.world).size(), 1u);
    eng::Object* first = keepers(t.world)[0];
    // The id is kept because an address could be used again by a later object, which would make a
    // new keeper look like the old one.
    eng::ObjectId firstId = first->id();
    EXPECT_EQ(shell::BgSoundController::Instance(t.world), first->behaviour<shell::BgSoundController>());
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"Music"});

    t.world.loadSceneNow("orchard");
    t.frame();
    t.world.loadSceneNow("title");  // Home from the closing scene
    t.advance(0.5f);
    t.world.loadSceneNow("title");
    t.frame();

    std::vector<eng::Object*> now = keepers(t.world);
    ASSERT_EQ(now.size(), 1u) << "one keeper";
    EXPECT_EQ(now[0]->id(), firstId) << "and it is the first one";
    EXPECT_EQ(shell::BgSoundController::Instance(t.world), now[0]->behaviour<shell::BgSoundController>());
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"Music"}) << "the music was started once and never again";
    // The title's later place in the scene order shows that it was made after the keeper. Without
    // this check the test would also pass if the reload had done nothing.
    EXPECT_EQ(t.world.find("Title")->sceneOrder() > now[0]->sceneOrder(), true) << "the title itself did reload";
}

// The inner block destroys the first world before the second is made.
TEST(MusicKeeper, AWorldThatEndsTakesItsKeeperWithIt) {
    {
        ShellWorld t(shelltest::fixtureScenes());
        t.world.loadSceneNow("title");
        ASSERT_NE(shell::BgSoundController::Instance(t.world), nullptr);
    }
    ShellWorld again(shelltest::fixtureScenes());
    // Asked before any scene is loaded: an answer left over from the ended world would show here
    // as a non-null pointer.
    EXPECT_EQ(shell::BgSoundController::Instance(again.world), nullptr);
    again.world.loadSceneNow("title");
    EXPECT_EQ(keepers(again.world).size(), 1u) << "a later world gets its own keeper";
    EXPECT_EQ(again.of("sound"), std::vector<std::string>{"Music"});
}

// Both titles are loaded before either world runs a frame, so the two keepers exist side by side
// when they start.
TEST(MusicKeeper, TwoWorldsAtOnceEachKeepTheirOwn) {
    ShellWorld one(shelltest::fixtureScenes()), two(shelltest::fixtureScenes());
    one.world.loadSceneNow("title");
    two.world.loadSceneNow("title");
    one.frame();
    two.frame();
    ASSERT_EQ(keepers(one.world).size(), 1u);
    ASSERT_EQ(keepers(two.world).size(), 1u) << "the second world's keeper is not taken for a copy";
    // Each world must answer with the keeper found in its own object list.
    EXPECT_EQ(shell::BgSoundController::Instance(one.world),
              keepers(one.world)[0]->behaviour<shell::BgSoundController>());
    EXPECT_EQ(shell::BgSoundController::Instance(two.world),
              keepers(two.world)[0]->behaviour<shell::BgSoundController>());
    // A keeper wrongly treated as a copy would leave this world without its music line.
    EXPECT_EQ(two.of("sound"), std::vector<std::string>{"Music"});
}
