// Stored preferences survive a restart; a broken file is kept aside, never lost.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/preferences.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;

namespace {
struct PreferencesTest : ::testing::Test {
    fs::path dir;
    std::vector<std::string> errors;
    eng::Trace trace;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("olive-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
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
        EXPECT_FALSE(p.hasKey("PRIVACY"));
        EXPECT_EQ(p.getInt("PRIVACY"), 0);
        p.setInt("PRIVACY", 1);
        p.setInt("rateUsCheck", -3);
    }
    eng::Preferences again(file(), &trace);
    EXPECT_TRUE(again.hasKey("PRIVACY"));
    EXPECT_EQ(again.getInt("PRIVACY"), 1);
    EXPECT_EQ(again.getInt("rateUsCheck"), -3);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "preferences.txt") << "a save leaves no temporary file behind";
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreferencesTest, ABrokenFileIsKeptAsideAndReported) {
    const char* broken[] = {"PRIVACY one\n", "rated 1 2\n", "PRIVACY 99999999999\n", "\x01\x02garbage"};
    for (const char* text : broken) {
        errors.clear();
        fs::remove_all(dir);
        write(text);
        eng::Preferences p(file(), &trace);
        EXPECT_EQ(p.getInt("PRIVACY"), 0) << text;
        ASSERT_FALSE(p.keptAside().empty()) << text;
        std::ifstream aside(p.keptAside());
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text) << "the broken file is kept as it was";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept as"), std::string::npos);
        p.setInt("PRIVACY", 1);  // writing afterwards must not touch the kept copy
        EXPECT_TRUE(fs::exists(p.keptAside()));
    }
}

// A file that cannot stand for the store is a lost store, however it came to be: kept aside as
// it was with one short, printable error line saying why, never read as an empty store.
TEST_F(PreferencesTest, AnEmptyCutShortOrOversizeFileIsKeptAsideWithAShortLine) {
    struct Case {
        std::string text, why;
    };
    const std::string longLine = "PRIVACY " + std::string(100'000, '7') + "\n";
    std::string oversize;
    while (oversize.size() <= 64 * 1024) oversize += "rateUsCheck 1\n";
    for (const Case& c : {Case{"", "it is empty"}, Case{"PRIVACY 1\nrated 1", "cut short"}, Case{"PRIVACY 1\nConsentSet", "cut short"},
                          Case{oversize, "larger than 64 KiB"}, Case{longLine, "larger than 64 KiB"},
                          Case{std::string("PRIVACY 1\0\n", 11), "line 1"}, Case{"PRIVACY 1\n\xff\xfe\x1b[2J 1 2\n", "line 2"},
                          Case{"rated " + std::string(5000, 'x') + "\n", "line 1"}}) {
        SCOPED_TRACE(c.why);
        errors.clear();
        fs::remove_all(dir);
        write(c.text);
        eng::Preferences p(file(), &trace);
        EXPECT_FALSE(p.hasKey("PRIVACY"));
        ASSERT_FALSE(p.keptAside().empty());
        std::ifstream aside(p.keptAside(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), c.text) << "kept as it was";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 160 + 2 * file().string().size()) << errors[0];
        EXPECT_TRUE(std::all_of(errors[0].begin(), errors[0].end(), [](char ch) { return ch >= ' ' && ch < 0x7F; })) << errors[0];
    }
}

TEST_F(PreferencesTest, SomethingOtherThanAFileIsNotReadAndSavesSayWhy) {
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
    write("");
    fs::remove(file());
    std::ofstream(dir / "olive") << "a file, not a folder\n";
    errors.clear();
    eng::Preferences p(dir / "olive" / "preferences.txt", &trace);
    p.setInt("PRIVACY", 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not a folder"), std::string::npos) << errors[0];
    EXPECT_EQ(p.getInt("PRIVACY"), 1) << "the value stays for this run";
}

// The browser stores the file when a save has reached it and hands a tab what another tab
// stored: the hook runs after each save that reached the file, never after one that failed,
// and a reload takes in what another store saved.
TEST_F(PreferencesTest, SavesThatReachTheFileAreAnnouncedAndAReloadTakesInAnothersValues) {
    eng::Preferences a(file(), &trace), b(file(), &trace);
    int announced = 0;
    a.onSaved([&] { ++announced; });
    a.setInt("sound", 0);
    EXPECT_EQ(announced, 1);
    b.setInt("PRIVACY", 1);
    a.reload();
    EXPECT_EQ(a.getInt("PRIVACY"), 1);
    EXPECT_FALSE(a.hasKey("sound")) << "b's copy never had it: merging is the browser store's work";
    a.setInt("music", 1);
    EXPECT_EQ(announced, 2) << "the hook stays across a reload";

    std::ofstream(dir / "olive") << "a file, not a folder\n";
    eng::Preferences failing(dir / "olive" / "preferences.txt", &trace);
    failing.onSaved([&] { ++announced; });
    failing.setInt("sound", 1);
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
    auto saver = [&](const char* key) {
        eng::Preferences p(file(), &trace);
        for (int i = 1; i <= 150; ++i) p.setInt(key, i);
    };
    {
        eng::Preferences first(file(), &trace);
        first.setInt("PRIVACY", 1);
    }
    std::thread a(saver, "rated"), b(saver, "rateUsCheck");
    a.join();
    b.join();
    EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
    EXPECT_EQ(folder(), std::vector<std::string>{"preferences.txt"});
    eng::Preferences again(file(), &trace);
    EXPECT_EQ(again.getInt("PRIVACY"), 1);
    EXPECT_EQ(std::max(again.getInt("rated"), again.getInt("rateUsCheck")), 150) << "the last save wins whole";
}
