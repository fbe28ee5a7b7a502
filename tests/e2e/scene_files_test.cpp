// The guard every end-to-end run and scene run stands on: the scene data of the loop is all
// there, and a scene moved away fails those tests with its file named, never skips them.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/e2e_support.h"

namespace {

TEST(SceneFiles, EverySceneOfTheLoopShipsItsData) { EXPECT_TRUE(test::sceneFilesExist(e2e::loop())); }

TEST(SceneFiles, AMissingSceneFailsAndNamesItsFile) {
    test::TempDir dir;
    for (const std::string& s : e2e::loop())
        if (s != "packing") std::ofstream(dir.file(s + ".json")) << "{}";
    ::testing::AssertionResult r = test::sceneFilesExist(e2e::loop(), dir.path());
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find(dir.file("packing.json")), std::string::npos) << r.message();
    EXPECT_EQ(std::string(r.message()).find("farming.json"), std::string::npos) << r.message();

    std::ofstream(dir.file("packing.json")) << "{}";
    EXPECT_TRUE(test::sceneFilesExist(e2e::loop(), dir.path()));
}

TEST(SceneFiles, AFolderInPlaceOfTheFileIsMissingData) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "final.json");
    EXPECT_FALSE(test::sceneFilesExist({"final"}, dir.path()));
}

}  // namespace
