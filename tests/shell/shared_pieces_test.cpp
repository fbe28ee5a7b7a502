// The shared scene pieces under scenes/shared: each loads cleanly, holds the objects the cues
// and drags look up by name, and the game knows every shell behaviour by its name.

#include <gtest/gtest.h>

#include "engine/core/button.h"
#include "engine/core/registry.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

// One row: a file under shared/ and the object names that must exist once it is loaded.
struct Piece {
    const char* file;
    std::vector<std::string> names;
    friend std::ostream& operator<<(std::ostream& os, const Piece& p) { return os << p.file; }
};

class SharedPiece : public ::testing::TestWithParam<Piece> {};

}  // namespace

// Each piece is loaded alone in a new world, so it cannot lean on objects from another piece, and
// two pieces may both hold an "Arrow".
TEST_P(SharedPiece, LoadsWithItsArtAndSoundsAndHoldsItsNamedObjects) {
    const Piece& c = GetParam();
    ShellWorld t;
    t.addCamera();
    t.build({{{"include", std::string("shared/") + c.file}}});
    // The message is evaluated only when the check fails, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(t.of("error").empty()) << t.of("error").front();
    for (const std::string& name : c.names) {
        bool found = false;
        // Goes through all objects because `find` does not return an inactive one, such as the
        // loading panel.
        for (eng::Object* o : t.world.objects()) found |= o->name() == name;
        EXPECT_TRUE(found) << name;
    }
    for (eng::Object* o : t.world.objects()) {
        if (auto* s = o->get<eng::SoundSource>()) {
            EXPECT_FALSE(s->clip.empty()) << o->name();
        }
        // The size that counts is the collider's size times the object's scale: 1.5 at scale 0.5
        // is 0.75 and fails. The loading panel is exempt.
        if (auto* col = o->get<eng::Collider>(); col && o->name() != "Loading") {
            EXPECT_GE(col->size.x * o->localScale().x, 0.9f) << o->name() << " is too small for a finger";
            EXPECT_GE(col->size.y * o->localScale().y, 0.9f) << o->name() << " is too small for a finger";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, SharedPiece,
    ::testing::Values(Piece{"praise", {"1", "2", "3", "4"}},
                      Piece{"voices", {"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit", "letsplay"}},
                      Piece{"ui_sounds", {"touch", "click"}}, Piece{"next", {"Next"}},
                      Piece{"arrows", {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4"}}, Piece{"arrow", {"Arrow"}},
                      Piece{"loading", {"Loading", "fill"}}, Piece{"music", {"Music"}}),
    [](const auto& p) { return std::string(p.param.file); });

// Runs no frame, so the values are those the pieces have straight after loading, before any
// behaviour could change them in an update.
TEST(SharedPieces, StartAsTheCuesExpect) {
    ShellWorld t;
    t.addCamera();
    t.build(R"([{"include": "shared/praise"}, {"include": "shared/arrows"}, {"include": "shared/loading"},
                {"include": "shared/next"}, {"include": "shared/music"}])"_json);
    for (const char* burst : {"1", "2", "3", "4"}) {
        auto& p = *t.get(burst).get<eng::ParticleEffect>();
        EXPECT_FALSE(p.params.playOnLoad) << burst << " waits for its cue";
        EXPECT_GT(p.params.burst, 0) << burst;
        EXPECT_GT(p.params.sortingOrder, 70) << burst << " shows above the hint arrows";
    }
    for (const char* arrow : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4"})
        EXPECT_FLOAT_EQ(t.get(arrow).get<eng::Sprite>()->color.a, 0) << arrow << " starts hidden";
    EXPECT_EQ(t.world.find("Loading"), nullptr) << "the loading panel starts inactive";
    eng::Object& next = t.get("Next");
    // Adding 0.65 to the centre gives the upper edge, so the centre itself must lie below -3.85.
    EXPECT_LT(next.position().y + 0.65f, -3.2f) << "Next waits out of view";
    // The button carries the name of its cue as text, so renaming it on one side alone would break
    // the link.
    EXPECT_EQ(next.behaviour<eng::Button>()->TouchUp, "nextBtn");
    auto& music = *t.get("Music").get<eng::SoundSource>();
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.music);
}
