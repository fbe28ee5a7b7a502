// Stored preferences survive a restart; a broken file is kept aside, never lost.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/preferences.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;
namespace S = eng::settings;

namespace {
struct PreferencesTest : ::testing::Test {
    fs::path dir;
    std::vector<std::string> errors;
    eng::Trace trace;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("olive-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        trace.setSink([this](double, std::string_view kind, std::string_view text) {
            if (kind == "error") errors.emplace_back(text);
        });
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / "preferences.txt"; }
    void write(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(file(), std::ios::binary) << text;
    }
    /// Every name in the folder, sorted.
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
}  // namespace

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        eng::Preferences p(file(), &trace);
        EXPECT_FALSE(p.has(S::privacy));
        EXPECT_EQ(p.get(S::privacy), 0);
        EXPECT_EQ(p.get(S::sound), 1) << "a setting's default holds while it is absent";
        p.set(S::privacy, 1);
        p.set(S::sound, 0);
        p.set(S::rateUsCheck, 7);
    }
    eng::Preferences again(file(), &trace);
    EXPECT_TRUE(again.has(S::privacy));
    EXPECT_EQ(again.get(S::privacy), 1);
    EXPECT_EQ(again.get(S::sound), 0);
    EXPECT_EQ(again.get(S::rateUsCheck), 7);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "preferences.txt") << "a save leaves no temporary file behind";
    EXPECT_TRUE(errors.empty());
}

// One bad line costs that line only: the good ones around it are read, the file is kept aside
// as it was, and the one error line names the bad line by number and quotes it.
TEST_F(PreferencesTest, GoodLinesAroundABadOneAreKeptAndTheBadOneIsNamed) {
    struct Case {
        const char* what;
        std::string text;
        std::string named;  // what the error line holds; empty: no error, nothing kept aside
    };
    const std::string good = "PRIVACY 1\nsound 0\n";
    const std::vector<Case> cases{
        {"a byte-order mark", "\xEF\xBB\xBF" + good + "ConsentSet 0\n", ""},
        {"a line of blanks and ends of \\r\\n", "PRIVACY 1\r\n   \t \r\nsound 0\r\nConsentSet 0\r\n", ""},
        {"a comment and blanks around the words", "# olive\n  PRIVACY\t 1 \nsound 0\nConsentSet   0\n", ""},
        {"a word that is no number", good + "rated yes\nConsentSet 0\n", "line 3 is not KEY NUMBER: \"rated yes\""},
        {"a number above 32 bits", "PRIVACY 1\nrateUsCheck 4294967297\nsound 0\nConsentSet 0\n",
         "line 2 is not KEY NUMBER: \"rateUsCheck 4294967297\""},
        {"a fraction", good + "ConsentSet 0\nrated 0.5\n", "line 4 is not KEY NUMBER: \"rated 0.5\""},
        {"a hexadecimal number", "rated 0x0\n" + good + "ConsentSet 0\n", "line 1 is not KEY NUMBER: \"rated 0x0\""},
        {"a plus sign", good + "ConsentSet 0\nrated +1\n", "line 4 is not KEY NUMBER: \"rated +1\""},
        {"three words", good + "rated 1 2\nConsentSet 0\n", "line 3 is not KEY NUMBER: \"rated 1 2\""},
        {"a NUL byte", good + std::string("rated 1\0\n", 9) + "ConsentSet 0\n",
         "line 3 is not KEY NUMBER: \"rated 1\\x00\""},
        {"two bad lines", "x\n" + good + "y\nConsentSet 0\n", "line 1 is not KEY NUMBER: \"x\" and 1 more bad line"},
        {"a last line cut short", good + "ConsentSet 0\nrateUsCheck 12", "it is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        fs::remove_all(dir);
        write(c.text);
        eng::Preferences p(file(), &trace);
        EXPECT_EQ(p.get(S::privacy), 1);
        EXPECT_EQ(p.get(S::sound), 0) << "the sound stays off";
        EXPECT_TRUE(p.has(S::consent)) << "the consent panel does not ask again";
        EXPECT_FALSE(p.has(S::rated));
        EXPECT_FALSE(p.has(S::rateUsCheck));
        if (c.named.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_TRUE(p.keptAside().empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("its other 3 settings were read"), std::string::npos) << errors[0];
        ASSERT_FALSE(p.keptAside().empty());
        std::ifstream aside(p.keptAside(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), c.text) << "kept as it was";
        {
            // The next start, though this run changed nothing: the good values were written back.
            eng::Preferences next(file(), &trace);
            EXPECT_EQ(next.get(S::privacy), 1);
            EXPECT_EQ(next.get(S::sound), 0);
            EXPECT_TRUE(next.keptAside().empty()) << "the store written back is sound";
            EXPECT_EQ(errors.size(), 1u);
        }
        p.set(S::rated, 1);  // the next save writes the good values and leaves the kept copy
        eng::Preferences again(file(), &trace);
        EXPECT_EQ(again.get(S::sound), 0);
        EXPECT_EQ(again.get(S::rated), 1);
        EXPECT_TRUE(fs::exists(p.keptAside()));
    }
}

// Each setting takes the values of its range only; one outside it is dropped with one error
// line and the setting's default holds. The file itself is sound, so it is not kept aside.
TEST_F(PreferencesTest, AValueOutsideItsRangeIsDroppedAndTheDefaultHolds) {
    struct Case {
        std::string line;
        const eng::Setting& setting;
        const char* named;
    };
    const std::vector<Case> cases{
        {"sound 5", S::sound, "line 2: sound 5 is outside 0 to 1, so it stays 1"},
        {"sound -1", S::sound, "line 2: sound -1 is outside 0 to 1, so it stays 1"},
        {"ConsentSet 7", S::consent, "ConsentSet 7 is outside 0 to 1"},
        {"ConsentSet -1", S::consent, "ConsentSet -1 is outside 0 to 1"},
        {"PRIVACY 2", S::privacy, "PRIVACY 2 is outside 0 to 1"},
        {"playReminder 999", S::playReminder, "playReminder 999 is outside 0 to 45 in steps of 15, so it stays 0"},
        {"playReminder -15", S::playReminder, "playReminder -15 is outside"},
        {"playReminder 20", S::playReminder, "playReminder 20 is outside"},
        {"rateUsCheck -3", S::rateUsCheck, "rateUsCheck -3 is outside 0 to 1000000000"},
        {"rated 2147483647", S::rated, "rated 2147483647 is outside 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        errors.clear();
        fs::remove_all(dir);
        write("music 0\n" + c.line + "\nAnotherVersionsKey -99\n");
        eng::Preferences p(file(), &trace);
        EXPECT_EQ(p.get(c.setting), c.setting.fallback);
        EXPECT_FALSE(p.has(c.setting));
        EXPECT_EQ(p.get(S::music), 0) << "the good line is read";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_TRUE(p.keptAside().empty());
    }
    // A key of another version of the game is kept through a save.
    eng::Preferences p(file(), &trace);
    p.set(S::music, 0);
    std::ifstream in(file());
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(in)), {}).find("AnotherVersionsKey -99\n"),
              std::string::npos);
    // The game's own writes are held to the same ranges.
    errors.clear();
    p.set(S::playReminder, 30);
    p.set(S::playReminder, 31);
    p.set(S::consent, 2);
    EXPECT_EQ(p.get(S::playReminder), 30);
    EXPECT_FALSE(p.has(S::consent));
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PreferencesTest, ABrokenFileIsKeptAsideAndReported) {
    const char* broken[] = {"PRIVACY one\n", "rated 1 2\n", "PRIVACY 99999999999\n", "\x01\x02garbage"};
    for (const char* text : broken) {
        errors.clear();
        fs::remove_all(dir);
        write(text);
        eng::Preferences p(file(), &trace);
        EXPECT_EQ(p.get(S::privacy), 0) << text;
        ASSERT_FALSE(p.keptAside().empty()) << text;
        std::ifstream aside(p.keptAside());
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text) << "the broken file is kept as it was";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept as"), std::string::npos);
        p.set(S::privacy, 1);  // writing afterwards must not touch the kept copy
        EXPECT_TRUE(fs::exists(p.keptAside()));
    }
}

// A file that cannot stand for the store is kept aside as it was with one short, printable
// error line saying why; what can be trusted of it is read.
TEST_F(PreferencesTest, AnEmptyCutShortOrOversizeFileIsKeptAsideWithAShortLine) {
    struct Case {
        std::string text, why;
        bool privacyRead;
    };
    const std::string longLine = "PRIVACY " + std::string(100'000, '7') + "\n";
    std::string oversize;
    while (oversize.size() <= 64 * 1024) oversize += "rateUsCheck 1\n";
    for (const Case& c :
         {Case{"", "it is empty", false}, Case{"PRIVACY 1\nrated 1", "cut short", true},
          Case{"PRIVACY 1\nConsentSet", "cut short", true}, Case{oversize, "larger than 64 KiB", false},
          Case{longLine, "larger than 64 KiB", false}, Case{std::string("PRIVACY 1\0\n", 11), "line 1", false},
          Case{"PRIVACY 1\n\xff\xfe\x1b[2J 1 2\n", "line 2", true},
          Case{"rated " + std::string(5000, 'x') + "\n", "line 1", false}}) {
        SCOPED_TRACE(c.why);
        errors.clear();
        fs::remove_all(dir);
        write(c.text);
        eng::Preferences p(file(), &trace);
        EXPECT_EQ(p.has(S::privacy), c.privacyRead);
        EXPECT_FALSE(p.has(S::rated));
        ASSERT_FALSE(p.keptAside().empty());
        std::ifstream aside(p.keptAside(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), c.text) << "kept as it was";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 200 + 2 * file().string().size()) << errors[0];
        EXPECT_TRUE(std::all_of(errors[0].begin(), errors[0].end(), [](char ch) { return ch >= ' ' && ch < 0x7F; }))
            << errors[0];
    }
}

TEST_F(PreferencesTest, SomethingOtherThanAFileIsNotReadAndSavesSayWhyOnce) {
    fs::create_directories(file());  // a folder where the file belongs
    {
        eng::Preferences p(file(), &trace);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("it is not a file"), std::string::npos) << errors[0];
        EXPECT_TRUE(fs::is_directory(p.keptAside()));
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);  // a pipe nobody writes to must not hang the start
    {
        errors.clear();
        eng::Preferences p(file(), &trace);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("it is not a file"), std::string::npos) << errors[0];
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "olive") << "a file, not a folder\n";
    errors.clear();
    eng::Preferences p(dir / "olive" / "preferences.txt", &trace);
    p.set(S::privacy, 1);
    p.set(S::sound, 0);
    p.set(S::music, 0);
    ASSERT_EQ(errors.size(), 1u) << "a folder that refuses every save says so once";
    EXPECT_NE(errors[0].find("is not a folder"), std::string::npos) << errors[0];
    EXPECT_EQ(p.get(S::privacy), 1) << "the values stay for this run";
    EXPECT_EQ(p.get(S::music), 0);
    // Once saves succeed again, a later failure is news again.
    fs::remove(dir / "olive");
    p.set(S::sound, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "olive" / "preferences.txt"));
    fs::remove_all(dir / "olive");
    std::ofstream(dir / "olive") << "a file again\n";
    p.set(S::sound, 0);
    EXPECT_EQ(errors.size(), 2u);
}

// A save killed between writing and renaming leaves its temporary file; the next start removes
// those whose writer is gone, and leaves those a live process may still be writing.
TEST_F(PreferencesTest, TemporaryFilesOfKilledSavesAreRemovedWhenTheStoreOpens) {
    fs::create_directories(dir);
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    auto touch = [&](const std::string& name) { std::ofstream(dir / name) << "PRIVACY 1\n"; };
    const std::string dead = "preferences.txt.tmp-" + std::to_string(gone) + "-",
                      mine = "preferences.txt.tmp-" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 140; ++i) touch(dead + std::to_string(100000 + i));
    touch(mine + "a1b2c3");  // another store of this process, saving now
    touch("preferences.txt.tmp-Q7xYz9");  // an older game's name: young, so perhaps being written
    touch("preferences.txt.tmp-Old123");  // and an old one
    fs::last_write_time(dir / "preferences.txt.tmp-Old123", fs::file_time_type::clock::now() - std::chrono::hours(2));
    touch("preferences.txt.broken");
    touch("other.txt.tmp-" + std::to_string(gone) + "-zz");  // not ours
    write("PRIVACY 1\n");
    eng::Preferences p(file(), &trace);
    EXPECT_EQ(folder(),
              (std::vector<std::string>{"other.txt.tmp-" + std::to_string(gone) + "-zz", "preferences.txt",
                                        "preferences.txt.broken", mine + "a1b2c3", "preferences.txt.tmp-Q7xYz9"}));
    EXPECT_TRUE(errors.empty());
}

// The same through the real path: a copy of the game killed again and again while it saves.
TEST_F(PreferencesTest, KillsWhileSavingLeaveNothingBehindTheNextStart) {
    fs::create_directories(dir);
    std::size_t leftBehind = 0;
    for (int kill = 0; kill < 200; ++kill) {
        pid_t saver = ::fork();
        if (saver == 0) {
            eng::Preferences p(file());
            for (int i = 0;; ++i) p.set(S::rateUsCheck, i);
        }
        ASSERT_GT(saver, 0);
        ::usleep(static_cast<useconds_t>(500 + (kill * 7919) % 3000));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        leftBehind = std::max(leftBehind, folder().size() - 1);
    }
    eng::Preferences p(file(), &trace);
    EXPECT_EQ(folder(), std::vector<std::string>{"preferences.txt"})
        << leftBehind << " temporary files were there at most";
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(leftBehind, 0u) << "no kill fell between a save's write and its rename";
}

// A store that is a symbolic link (a dotfiles folder, a synced folder) stays one: the values
// are read and written through it, to where it leads.
TEST_F(PreferencesTest, ASymlinkedStoreIsWrittenThroughTheLink) {
    struct Case {
        const char* what;
        bool targetExists;
        bool relative;
    };
    for (const Case& c : {Case{"an absolute link", true, false}, Case{"a relative link", true, true},
                          Case{"a link to a file not made yet", false, true}}) {
        SCOPED_TRACE(c.what);
        errors.clear();
        fs::remove_all(dir);
        fs::create_directories(dir / "synced");
        const fs::path real = dir / "synced" / "olive.txt";
        if (c.targetExists) std::ofstream(real) << "sound 0\n";
        fs::create_symlink(c.relative ? fs::path("synced/olive.txt") : real, file());
        {
            eng::Preferences p(file(), &trace);
            EXPECT_EQ(p.get(S::sound), c.targetExists ? 0 : 1);
            p.set(S::privacy, 1);
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file()))) << "the link is still a link";
        std::ifstream in(real);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
                  c.targetExists ? "PRIVACY 1\nsound 0\n" : "PRIVACY 1\n");
        EXPECT_EQ(folder(), (std::vector<std::string>{"preferences.txt", "synced"}));
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// The browser stores the file when a save has reached it and hands a tab what another tab
// stored: the hook runs after each save that reached the file, never after one that failed,
// and a reload takes in what another store saved.
TEST_F(PreferencesTest, SavesThatReachTheFileAreAnnouncedAndAReloadTakesInAnothersValues) {
    eng::Preferences a(file(), &trace), b(file(), &trace);
    int announced = 0;
    a.onSaved([&] { ++announced; });
    a.set(S::sound, 0);
    EXPECT_EQ(announced, 1);
    b.set(S::privacy, 1);
    a.reload();
    EXPECT_EQ(a.get(S::privacy), 1);
    EXPECT_FALSE(a.has(S::sound)) << "b's copy never had it: merging is the browser store's work";
    a.set(S::music, 0);
    EXPECT_EQ(announced, 2) << "the hook stays across a reload";

    std::ofstream(dir / "olive") << "a file, not a folder\n";
    eng::Preferences failing(dir / "olive" / "preferences.txt", &trace);
    failing.onSaved([&] { ++announced; });
    failing.set(S::sound, 0);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(errors.size(), 1u);
}

// Two copies of the game on one folder: each save has a temporary file of its own, so neither
// fails the other's, and no temporary file is left behind.
TEST_F(PreferencesTest, TwoStoresOnOneFolderSaveWithoutFailingEachOther) {
    std::mutex guard;
    trace.setSink([&](double, std::string_view kind, std::string_view text) {
        std::lock_guard lock(guard);
        if (kind == "error") errors.emplace_back(text);
    });
    auto saver = [&](const eng::Setting& key) {
        eng::Preferences p(file(), &trace);
        for (int i = 1; i <= 150; ++i) p.set(key, key.most == 1 ? i % 2 : i);  // the switch ends off
    };
    {
        eng::Preferences first(file(), &trace);
        first.set(S::privacy, 1);
    }
    std::thread a(saver, S::rateUsCheck), b(saver, S::sound);
    a.join();
    b.join();
    EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
    EXPECT_EQ(folder(), std::vector<std::string>{"preferences.txt"});
    eng::Preferences again(file(), &trace);
    EXPECT_EQ(again.get(S::privacy), 1);
    EXPECT_TRUE(errors.empty()) << "the file is whole: " << errors.front();
    EXPECT_TRUE(again.get(S::rateUsCheck) == 150 || again.get(S::sound) == 0) << "the last save wins whole";
}
