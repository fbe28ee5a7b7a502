// The scene checker on a copy of the game's scenes with broken files put in: each one is a
// line naming the file (the game itself would draw half a picture or play half a sound).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/platform/olive_process.h"

namespace fs = std::filesystem;

namespace {

/// What check_scenes prints for `dir`, and its exit status.
std::pair<std::string, int> checkScenes(const fs::path& dir) {
    std::string out;
    // The single quotes let both paths contain spaces. 2>&1 is needed because popen captures
    // standard output alone, and the faults are looked for in both streams.
    FILE* p = popen(("'" + std::string(OLIVE_CHECK_SCENES) + "' '" + dir.string() + "' 2>&1").c_str(), "r");
    if (!p) return {"cannot run check_scenes", -1};
    char buf[4096];
    // fread returns 0 at the end of the output. The buffer has no terminating zero, so its length
    // goes along to append.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = pclose(p);
    // pclose gives a wait status, not an exit code, so it has to be unpacked. A checker killed by
    // a signal gives -1, which no expectation here takes for an exit status.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

TEST(CheckScenes, FindsBrokenArtSoundsFontsAndMissingScenesNamingTheFile) {
    test::TempDir tmp;
    const fs::path scenes = tmp.path() / "scenes", broken = fs::path(OLIVE_SOURCE_DIR) / "tests/data/checker_files";
    // The test deletes and adds files, so it works on a copy and leaves the source tree as it was.
    fs::copy(fs::path(OLIVE_SOURCE_DIR) / "scenes", scenes, fs::copy_options::recursive);
    // The untouched copy has to pass first; otherwise the count of faults at the end would include
    // some that the test did not put in.
    ASSERT_EQ(checkScenes(scenes).second, 0) << checkScenes(scenes).first;

    fs::remove(scenes / "drivig.json");  // named by the chain, by farming's Next and by a walkthrough
    fs::copy(broken / "art", scenes / "art" / "broken");
    // Merges into the sounds folder that is already there. Without an overwrite option a file of
    // the same name would throw, so the broken sounds need names of their own.
    fs::copy(broken / "sounds", scenes / "sounds", fs::copy_options::recursive);
    fs::copy_file(broken / "includer.json", scenes / "includer.json");
    fs::create_directory(scenes / "fonts");
    const fs::path andika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
    ASSERT_TRUE(fs::exists(andika)) << "tools/install-deps.sh installs fonts-sil-andika";
    std::string font = test::readWhole(andika);
    // A TrueType file starts with the directory of its tables. The first 95 percent keep that
    // directory but lose the data at the end, so the font looks right until its tables are
    // followed.
    std::ofstream(scenes / "fonts" / "cut_short.ttf", std::ios::binary) << font.substr(0, font.size() * 95 / 100);
    // The second half has lost the directory at the start, so it is not recognisable as a font at
    // all.
    std::ofstream(scenes / "fonts" / "not_a_font.ttf", std::ios::binary) << font.substr(font.size() / 2);

    auto [out, status] = checkScenes(scenes);
    EXPECT_EQ(status, 1);
    // Entries without a line end stop where a detail follows that may change with the files, such
    // as a line number, a byte or a page.
    for (const char* line : {
             "scenes/drivig.json: missing, but it is in the chain of scenes\n",
             "scenes/drivig.json: missing, but scene farming loads it (farming.nextBtn)\n",
             "scenes/drivig.json: missing, but scenes/walkthroughs/farming.play:",
             "scenes/includer.json: field 'include': scenes/shared/nowhere.json: cannot be read, there is no such "
             "file\n",
             "scenes/art/broken/cut_short.svg: does not parse to its end: a tag is cut off at byte ",
             "scenes/art/broken/draws_nothing.svg: draws nothing\n",
             "scenes/art/broken/unclosed_group.svg: does not parse to its end: </svg> closes an element that is not "
             "open\n",
             "scenes/sounds/cut_short.ogg: page ",
             "scenes/fonts/cut_short.ttf: does not load whole: table '",
             "scenes/fonts/not_a_font.ttf: does not load",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The end of the message for a cut sound, apart from its start in the list because the page
    // number stands between them.
    EXPECT_NE(out.find("is cut off: the file is cut short\n"), std::string::npos) << out;
    // One fault for each of the ten lines above; the missing drivig.json alone makes three, one
    // for each place that names it. The space in front keeps a count such as 110 from matching.
    EXPECT_NE(out.find(" 10 faults\n"), std::string::npos) << "nothing else is reported\n" << out;
}

// What the game refuses to load, the checker reports the same way, and a file it must not read
// (a pipe, one far too large) is named without being read.
TEST(CheckScenes, NamesNumbersOutOfRangeAndFilesTooOddToRead) {
    test::TempDir tmp;
    const fs::path scenes = tmp.path() / "scenes", data = fs::path(OLIVE_SOURCE_DIR) / "tests/data/scenes";
    fs::copy(fs::path(OLIVE_SOURCE_DIR) / "scenes", scenes, fs::copy_options::recursive);
    // Three files of the corpus that the game's own loader refuses in bad_data_test.cpp; the
    // expected texts must stay in step with the ones there.
    for (const char* name : {"overflow_number", "hold_out_of_range", "float_overflow"})
        fs::copy_file(data / (std::string(name) + ".json"), scenes / (std::string(name) + ".json"));
    // Nothing ever writes to these pipes, so a checker that opened one for reading in the usual
    // way would wait forever and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((scenes / "pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((scenes / "art" / "pipe.svg").c_str(), 0600), 0);
    // The 5 MiB of spaces exceed the 4 MB limit while the svg stays well formed, so the size is
    // its one fault.
    std::ofstream(scenes / "art" / "huge.svg") << "<svg>" << std::string(5 * 1024 * 1024, ' ') << "</svg>";

    auto [out, status] = checkScenes(scenes);
    EXPECT_EQ(status, 1);
    for (const char* line : {
             "scenes/overflow_number.json: object 'Gate': field 'ParentalGate.tries': the number 1e999 is outside "
             "-1000000 to 1000000\n",
             "scenes/hold_out_of_range.json: object 'Gate': field 'ParentalGate.tries': the number -1 is outside 1 to "
             "10\n",
             "scenes/float_overflow.json: object 'Cup': field 'scale': the number 1e+39 is outside -1000000 to "
             "1000000\n",
             "scenes/pipe.json: it is not a regular file\n",
             "scenes/art/pipe.svg: it is not a regular file\n",
             "scenes/art/huge.svg: it is larger than 4 MB\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // Three scenes with a number out of range, two pipes and one huge file make six, so none of
    // them may be reported twice.
    EXPECT_NE(out.find(" 6 faults\n"), std::string::npos) << "nothing else is reported\n" << out;
}
