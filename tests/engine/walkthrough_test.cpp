// Walkthrough scripts: parsing and playing through the real input path.

#include <gtest/gtest.h>

#include "app/walkthrough.h"
#include "engine/core/errors.h"
#include "tests/support/test_world.h"

using test::Recorder;
using test::TestWorld;

// Covers the walkthrough parser and the player that feeds parsed actions to a world as pointer
// input. The parser gives a list of actions or throws a DataError whose message carries the file
// label and the line; the player must be stepped before each world frame, so that this frame
// handles the input just pushed. Results are read from outside: hooks noted by a Recorder, the
// press entries of the trace, and the pointer events in the queue. Each play loop has a limit, so
// a player that never finishes fails its test instead of hanging it.
TEST(Walkthrough, ParseErrorsNameTheFileAndLine) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"tap\n", "play.txt:1: expected 'tap NAME'"},
        {"# fine\n\nwait x\n", "play.txt:3: expected a number"},
        {"wait -1\n", "play.txt:1: wait needs a number of seconds from 0 to 10000000"},
        {"fly Truck\n", "play.txt:1: unknown action"},
        {"until scene\n", "play.txt:1: unknown action"},
        {"press 1\n", "play.txt:1: expected 'press X Y'"},
        {"wait inf\n", "play.txt:1: expected a number, got \"inf\""},
        {"press nan 1\n", "play.txt:1: expected a number, got \"nan\""},
        {"fly \x1b[2J\xff\n", "play.txt:1: unknown action \"fly \\x1B[2J\\xFF\""},
        {"tap A " + std::string(5000, 'x') + "\n", "expected 'tap NAME'"},
        {"fly" + std::string(5000, 'x') + "\n", "xxxxxxxx\"..."},
        // Times within the range of --seconds, names no longer than an object's can be.
        {"wait 1e30\n", "play.txt:1: wait needs a number of seconds from 0 to 10000000, got \"1e30\""},
        {"wait 10000001\n", "play.txt:1: wait needs a number of seconds from 0 to 10000000"},
        {"tap " + std::string(1 << 20, 'N') + "\n", "play.txt:1: \"NNNN"},
        {"drag Olive " + std::string(201, 'b') + "\n", "bbb\"... is longer than any object's name (200 bytes)"},
        {"until scene " + std::string(300, 's') + "\n", "is longer than any object's name"},
        {"until enabled " + std::string(300, 'e') + "\n", "is longer than any object's name"},
        {"answer\n", "play.txt:1: expected 'answer NAME'"},
        {"answer Gate 1234\n", "play.txt:1: expected 'answer NAME'"},
    };
    // A text that parses is noted as a failure without leaving the loop, so the remaining cases
    // still run.
    for (const Case& c : cases) {
        try {
            app::parseWalkthrough(c.text, "play.txt");
            ADD_FAILURE() << c.text << " parsed";
        } catch (const eng::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    auto ok = app::parseWalkthrough(
        "tap Next # go on\ndrag Olive basketf\nuntil enabled Valve/2\nback\nanswer ParentalGate\n", "play.txt");
    // Must be an ASSERT: the checks below index up to ok[4], which is out of range if fewer than
    // five actions come back.
    ASSERT_EQ(ok.size(), 5u);
    EXPECT_EQ(ok[4].kind, app::Action::Kind::Answer);
    EXPECT_EQ(ok[4].name, "ParentalGate");
    EXPECT_EQ(ok[1].target, "basketf");
    EXPECT_EQ(ok[2].name, "Valve/2");
}

TEST(Walkthrough, TapAndDragGoThroughTheRealInputPath) {
    TestWorld t;
    std::vector<std::string> calls;
    Recorder::sink = &calls;
    // The camera stands at x = 2, away from the origin, so mixing up screen and world coordinates
    // would miss the objects. "Row/2" is the second child of Row, counted from 1, which is "b".
    t.build(R"([{"name": "Main Camera", "position": [2, 0, -10], "camera": {}},
                {"name": "Row", "children": [{"name": "a", "position": [0, 0], "collider": {}},
                                             {"name": "b", "position": [3, 1], "collider": {}}]},
                {"name": "Target", "position": [5, -2], "collider": {}}])"_json);
    t.get("b").addBehaviour<Recorder>();
    app::WalkthroughPlayer player(app::parseWalkthrough("tap Row/2\nwait 0.1\ndrag Row/2 Target\n", "w"), "w");
    eng::Vec3 grabbedAt;
    // 120 steps of 1/60 s allow two seconds of game time for the tap, the wait and the drag.
    for (int i = 0; i < 120 && !player.finished(); ++i) {
        ASSERT_TRUE(player.step(t.world, 1.0f / 60));
        t.frame();
        // Overwritten in each frame that ends with an object pressed, so what remains is the last
        // place the drag held "b" before letting go: the position of Target, (5, -2).
        if (t.world.pressed()) grabbedAt = t.world.screenToWorld(t.world.input().pointer());
    }
    EXPECT_TRUE(player.finished());
    // One press from the tap and one from the drag. The drag's release also reaches "b", the
    // object pressed, though the pointer is over Target by then.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.down"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.up"), 2);
    EXPECT_NEAR(grabbedAt.x, 5, 0.05);
    EXPECT_NEAR(grabbedAt.y, -2, 0.05);
    Recorder::sink = nullptr;
}

TEST(Walkthrough, GivesUpOnAnObjectThatNeverComes) {
    TestWorld t;
    t.build(R"([{"name": "Main Camera", "camera": {}}])"_json);
    app::WalkthroughPlayer player(app::parseWalkthrough("wait 1\ntap Ghost\n", "ghost.play"), "ghost.play");
    bool ok = true;
    // 700 steps of 0.1 s make 70 s: one for the wait, the rest for the player to lose patience
    // with the tap. The loop ends as soon as step returns false.
    for (int i = 0; i < 70 * 10 && ok; ++i) {
        ok = player.step(t.world, 0.1f);
        t.frame(0.1f);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(player.failure().find("ghost.play:2: gave up waiting for tap Ghost"), std::string::npos)
        << player.failure();
}

TEST(Walkthrough, DragsArePlayedAsDragsAsTwoTapsOrByTurns) {
    struct Case {
        app::DragWay way;
        std::vector<std::string> presses;  // the objects pressed, in order
        int moves;  // pointer moves fed
    };
    // A tap on the target presses nothing here: "b" is no drop target and nothing is lifted,
    // so the walkthrough presses it as a plain tap would.
    const Case cases[] = {
        {app::DragWay::Drag, {"a", "a"}, 60},
        {app::DragWay::Taps, {"a", "b", "a", "b"}, 0},
        {app::DragWay::Alternate, {"a", "a", "b"}, 30},
    };
    // The script drags "a" to "b" twice. As drags, that is two presses on "a" and 30 moves each,
    // 60 in all; as taps, four presses and no moves; by turns, the first is a drag (one press, 30
    // moves) and the second two taps.
    for (const Case& c : cases) {
        TestWorld t;
        t.build(R"([{"name": "Main Camera", "camera": {}},
                    {"name": "a", "position": [-2, 0], "collider": {}}, {"name": "b", "position": [2, 0], "collider": {}}])"_json);
        app::WalkthroughPlayer player(app::parseWalkthrough("drag a b\ndrag a b\n", "w"), "w");
        player.setDragWay(c.way);
        int moves = 0;
        for (int i = 0; i < 240 && !player.finished(); ++i) {
            ASSERT_TRUE(player.step(t.world, 1.0f / 60));
            // take() empties the queue, so each event is pushed back in the same order after
            // counting; otherwise the frame below would have no input to handle.
            for (const eng::PointerEvent& e : t.world.input().take()) {
                moves += e.type == eng::PointerEvent::Type::Move;
                t.world.input().push(e);
            }
            t.frame();
        }
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(t.of("press"), c.presses);
        EXPECT_EQ(moves, c.moves);
    }
}
