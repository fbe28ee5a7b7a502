// The golden run: a seeded headless loop of the whole game (the random player first, then the
// autoplay) must write exactly the trace it wrote before, so any change of behaviour shows at
// once. The trace's hash is kept in tests/data/golden_run.txt; a change made on purpose is
// accepted by writing the new hash there (the failure message says how) and saying why in the
// commit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace {

const std::string kHashFile = OLIVE_SOURCE_DIR "/tests/data/golden_run.txt";
const char* const kUpdate = "OLIVE_UPDATE_GOLDEN=1 build/tests/olive_tests --gtest_filter='GoldenRun.*'";

/// FNV-1a, 64 bits, as sixteen hex digits.
std::string fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

/// The hash written in the file: the word after "fnv1a64" on its one line that is not a comment.
std::string keptHash() {
    std::ifstream in(kHashFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind, hash;
        if (words >> kind >> hash && kind == "fnv1a64") return hash;
    }
    return {};
}

void keepHash(const std::string& hash) {
    std::ofstream(kHashFile)
        << "# The hash of the golden run's trace (tests/e2e/golden_run_test.cpp): a seeded headless\n"
           "# loop of the whole game. A change of behaviour changes it; when the change is meant,\n"
           "# write the new hash with\n"
           "#   "
        << kUpdate << "\n# and say why in the commit.\nfnv1a64 " << hash << "\n";
}

TEST(GoldenRun, ASeededLoopWritesTheTraceItWroteBefore) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    test::TempDir prefs;
    test::OliveRun run =
        test::runOlive({"--headless", "--autoplay", "--abuse", "3", "--seed", "7", "--network", "on", "--dt", "0.05",
                        "--seconds", "520", "--trace", "--prefs", prefs.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> scenes = e2e::traceOf(run.out, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "mainmenu") << "one whole loop and back to the title";
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
    // What the process's memory is depends on the machine, not on the game.
    const std::string trace = std::regex_replace(run.out, std::regex(" rss_kb=[0-9]+"), "");
    const std::string hash = fnv1a(trace);
    if (std::getenv("OLIVE_UPDATE_GOLDEN")) {
        keepHash(hash);
        std::cout << "golden run: wrote fnv1a64 " << hash << " to " << kHashFile << "\n";
        return;
    }
    const std::string kept = keptHash();
    ASSERT_FALSE(kept.empty()) << kHashFile << " holds no hash";
    if (hash != kept) {
        const std::string written = ::testing::TempDir() + "golden_run_trace.txt";
        std::ofstream(written) << trace;
        ADD_FAILURE() << "the golden run's trace changed (fnv1a64 " << hash << ", kept " << kept
                      << "); its trace is in " << written
                      << ".\nIf the change of behaviour is meant, update the hash and say why in the commit:\n  "
                      << kUpdate;
    }
}

}  // namespace
