#pragma once
// The data a test stands on must be there: a missing scene file fails the test that needs it,
// with the file named, instead of letting it skip or take a shortcut.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test {

/// The shipped scene data.
inline std::filesystem::path shippedScenes() { return std::filesystem::path(OLIVE_SOURCE_DIR) / "scenes"; }

/// Success when every scene named has its data file NAME.json in `dir`; otherwise a failure
/// that names every missing file.
inline ::testing::AssertionResult sceneFilesExist(const std::vector<std::string>& scenes,
                                                  const std::filesystem::path& dir = shippedScenes()) {
    std::string missing;
    for (const std::string& s : scenes) {
        std::filesystem::path file = dir / (s + ".json");
        if (!std::filesystem::is_regular_file(file)) missing += (missing.empty() ? "" : ", ") + file.string();
    }
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing scene data: " << missing;
}

}  // namespace test
