// The corpus of broken files in tests/data: each gets one clear error naming the file (and
// for scene data the object and the field), nothing half-built stays, nothing is lost.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/data_file.h"
#include "engine/core/errors.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;

namespace {

// The macro is a string literal set by the build; wrapping it in a path first makes each / below
// join path parts.
const fs::path kData = fs::path(OLIVE_SOURCE_DIR) / "tests" / "data";

/// A scenes folder holding one file of the corpus as NAME.json, with the game's art and sounds.
struct SceneFolder {
    // The art and sounds are linked, not copied, which keeps a folder for each case cheap. They
    // have to be there so that a case fails for the fault it is about and not for a missing
    // picture.
    explicit SceneFolder(const std::string& name) {
        fs::copy_file(kData / "scenes" / (name + ".json"), dir.path() / (name + ".json"));
        fs::create_directory_symlink(fs::path(OLIVE_SOURCE_DIR) / "scenes" / "art", dir.path() / "art");
        fs::create_directory_symlink(fs::path(OLIVE_SOURCE_DIR) / "scenes" / "sounds", dir.path() / "sounds");
    }
    // Built before the constructor's body runs, which already needs its path. A test declares the
    // SceneFolder before its TestWorld, so the folder outlives the world that reads from it.
    test::TempDir dir;
};

TEST(BadData, ABrokenSceneFileIsOneErrorNamingFileObjectAndField) {
    struct Case {
        const char* file;
        // The start of the message, not the whole of it: some rows stop before the allowed range
        // or the list of choices.
        const char* expected;
    };
    const Case cases[] = {
        {"truncated", "scenes/truncated.json: not valid JSON"},
        {"missing_include",
         "scenes/missing_include.json: field 'include': scenes/shared/nowhere.json: cannot be read, there is no such "
         "file"},
        {"not_a_scene", "scenes/not_a_scene.json: expected an object with \"objects\""},
        {"no_name", "scenes/no_name.json: field 'name': every object needs a name"},
        {"wrong_type", "scenes/wrong_type.json: object 'Cup': field 'position': expected [x, y] or [x, y, z]"},
        {"wrong_field_type",
         "scenes/wrong_field_type.json: object 'Cup': field 'collider.enabled': expected true or false"},
        {"unknown_behaviour",
         "scenes/unknown_behaviour.json: object 'Cup': field 'behaviours.class': unknown behaviour Teapot"},
        {"unknown_field", "scenes/unknown_field.json: object 'Cup': field 'Button.colour': no such field"},
        {"unknown_operation",
         "scenes/unknown_operation.json: object 'Lid': field 'Button.TouchUp': no behaviour on Cup has an operation "
         "fly"},
        {"unknown_event",
         "scenes/unknown_event.json: object 'Cup': field 'animator.events': no behaviour on Cup has an operation "
         "spill"},
        {"missing_object", "scenes/missing_object.json: object 'Lid': field 'Button.targetObject': refers to Ghost"},
        // Numbers beyond a double, beyond a float, beyond their field's range.
        {"overflow_number",
         "scenes/overflow_number.json: object 'Gate': field 'ParentalGate.tries': the number 1e999 is outside -1000000 "
         "to 1000000"},
        {"overflow_position",
         "scenes/overflow_position.json: object 'Handle': field 'position': the number -1e999 is outside"},
        {"float_overflow",
         "scenes/float_overflow.json: object 'Cup': field 'scale': the number 1e+39 is outside -1000000 to 1000000"},
        {"huge_whole_number",
         "scenes/huge_whole_number.json: object 'Panel': field 'modal.order': the number 99999999999 is outside"},
        {"hold_out_of_range",
         "scenes/hold_out_of_range.json: object 'Gate': field 'ParentalGate.tries': the number -1 is outside 1 to 10"},
        {"volume_out_of_range",
         "scenes/volume_out_of_range.json: object 'Bell': field 'sound.volume': the number 5 is outside 0 to 1"},
    };
    for (const Case& c : cases) {
        SceneFolder folder(c.file);
        test::TestWorld t(folder.dir.path());
        // ADD_FAILURE notes a file that loaded and lets the remaining cases run. An exception of
        // another type is not caught here and ends the test as a failure.
        try {
            t.library.instantiate(t.world, c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const eng::DataError& e) {
            // rfind with position 0 tries a match at the very start and nowhere else, so the
            // message must begin with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
        // The objects are counted after a frame has run, so the world must also get through a
        // frame after the failed load.
        t.frame();
        EXPECT_EQ(t.world.objectCount(), 0u) << c.file << ": a failed load left objects behind";
    }
}

// A scene file is read only when it is a regular file of a sane size: a pipe would hang the
// game for good, and a huge file would take all the memory.
TEST(BadData, ASceneFileThatIsAPipeOrHugeIsRefusedUnread) {
    struct Case {
        const char* what;
        // Puts the odd thing at the path it is given; the loop calls it before the world is built
        // on that folder.
        std::function<void(const fs::path&)> make;
        const char* expected;
    };
    // ASSERT_EQ can stand in the first lambda because that returns nothing. A failure there leaves
    // the lambda alone, and the loop goes on to the load.
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "scenes/odd.json: it is not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "scenes/odd.json: it is not a regular file"},
        {"a huge file",
         [](const fs::path& f) {
             std::ofstream out(f);
             // The spaces alone fill the limit and the 15 characters around them push the file
             // over it. The text is still valid JSON, so its size is the one reason to refuse it.
             out << "{\"objects\": [" << std::string(eng::kMostDataFileBytes, ' ') << "]}";
         },
         "scenes/odd.json: it is larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        c.make(dir.path() / "odd.json");
        test::TestWorld t(dir.path());
        try {
            t.library.instantiate(t.world, "odd");
            ADD_FAILURE() << "loaded";
        } catch (const eng::DataError& e) {
            // The whole message is compared here, not its start as in the scene cases above.
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

// Every art file read stays in memory while the game runs: what is read holds the file's
// bytes, whole, and not a buffer of the largest size a file may have.
TEST(BadData, AFileReadHoldsItsBytesWholeAndNoBufferOfTheLimitsSize) {
    // The sizes sit on the edges: an empty file, a small one, exactly 64 KiB and one byte more,
    // and the largest size allowed, which must still be read.
    for (std::size_t size : {std::size_t{0}, std::size_t{900}, std::size_t{65536}, std::size_t{65537},
                             std::size_t{eng::kMostDataFileBytes}}) {
        SCOPED_TRACE(size);
        test::TempDir dir;
        std::string bytes(size, ' ');
        // The letters run a, h, o, v, c and repeat every 26 bytes. As 26 does not divide 65536, a
        // 64 KiB block that is lost or read twice shifts the pattern and shows in the comparison.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
        // The temporary stream is flushed and closed at the end of this statement, so the read
        // below finds the file complete.
        std::ofstream(dir.path() / "art.svg", std::ios::binary) << bytes;
        std::optional<std::string> read = eng::readDataFile(dir.path() / "art.svg");
        ASSERT_TRUE(read.has_value());
        // Compared as a bool so that a failure prints the size read and not megabytes of letters.
        EXPECT_EQ(*read == bytes, true) << "read " << read->size() << " bytes";
        // Allows one block of 64 KiB and one byte beyond the content. For the 900-byte file that
        // is 66437 bytes, far below a buffer of the 4 MB limit.
        EXPECT_LE(read->capacity(), size + 1 + 64 * 1024);
    }
}

TEST(BadData, AMissingArtOrSoundFileIsOneErrorLineAndTheSceneStillLoads) {
    const std::pair<const char*, const char*> cases[] = {
        {"missing_art", "scenes/missing_art.json: object 'Cup': art file scenes/art/nowhere/cup.svg is missing"},
        {"missing_sound", "scenes/missing_sound.json: object 'Bell': sound file scenes/sounds/nowhere.ogg is missing"},
    };
    for (auto [file, expected] : cases) {
        SceneFolder folder(file);
        test::TestWorld t(folder.dir.path());
        t.library.instantiate(t.world, file);
        // Comparing with a list of one asks for the exact text and for no second error line.
        EXPECT_EQ(t.of("error"), std::vector<std::string>{expected});
        // Another object of the same scene is there, so the missing file did not stop the load.
        EXPECT_NE(t.world.find("Lid"), nullptr) << file;
    }
}

TEST(BadData, ABrokenPreferencesFileIsKeptAsideAndReportedOnce) {
    for (const char* file : {"truncated.txt", "not_a_number.txt", "too_big.txt", "extra_word.txt", "binary.txt"}) {
        test::TempDir prefs;
        fs::copy_file(kData / "prefs" / file, prefs.path() / "preferences.txt");
        // Read before the run, because the game moves or replaces the file while it starts.
        std::string before = test::readWhole(prefs.path() / "preferences.txt");
        test::OliveRun run = test::runOlive({"--headless", "--prefs", prefs.path().string(), "--seconds", "0.5"});
        // Broken preferences must not stop the game, unlike the broken walkthroughs of the next
        // test.
        EXPECT_EQ(run.status, 0) << file << ": " << run.err;
        std::vector<std::string> lines = run.errLines();
        ASSERT_EQ(lines.size(), 1u) << file << ": " << run.err;
        EXPECT_NE(lines[0].find("is broken"), std::string::npos) << lines[0];
        // Byte for byte, so nothing a player had stored is lost, even from the binary file.
        EXPECT_EQ(test::readWhole(prefs.path() / "preferences.txt.broken"), before)
            << file << ": the broken file was not kept";
    }
}

TEST(BadData, ABrokenWalkthroughStopsTheRunWithOneLineNamingFileAndLine) {
    struct Case {
        const char* file;
        // 2 when the script cannot be read or parsed, 1 when it parsed but the game gave up while
        // playing it, as with the tap on Ghost.
        int status;
        const char* expected;
    };
    const Case cases[] = {
        {"no_name.play", 2, "no_name.play:1: expected 'tap NAME'"},
        {"bad_number.play", 2, "bad_number.play:1: expected a number, got \"soon\""},
        {"unknown_action.play", 2, "unknown_action.play:1: unknown action \"fly Truck\""},
        {"until_what.play", 2, "until_what.play:1: unknown action"},
        {"one_coordinate.play", 2, "one_coordinate.play:1: expected 'press X Y'"},
        {"negative_wait.play", 2, "negative_wait.play:1: wait needs a number of seconds from 0 to 10000000"},
        {"ghost.play", 1, "ghost.play:1: gave up waiting for tap Ghost (scene mainmenu)"},
        {"no_such_file.play", 2, "no_such_file.play: cannot be read"},
    };
    for (const Case& c : cases) {
        test::TempDir prefs;
        // No --seconds is given: the run has to end by itself because of the script.
        test::OliveRun run = test::runOlive(
            {"--headless", "--prefs", prefs.path().string(), "--play", (kData / "walkthroughs" / c.file).string()});
        EXPECT_EQ(run.status, c.status) << c.file << ": " << run.err;
        std::vector<std::string> lines = run.errLines();
        ASSERT_EQ(lines.size(), 1u) << c.file << ": " << run.err;
        // Searched for anywhere in the line, since the script is passed with its full path and the
        // expected text starts at the file name.
        EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
    }
}

}  // namespace
