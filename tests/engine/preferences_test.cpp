// Stored preferences survive a restart; a broken file is kept aside, never lost.

#include <gtest/gtest.h>

#include <fstream>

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
        std::ofstream(file()) << text;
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
    EXPECT_FALSE(fs::exists(dir / "preferences.txt.tmp"));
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
