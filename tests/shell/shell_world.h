#pragma once
// Worlds for the shell tests. The scenes are the game's own folder, so the shared pieces under
// test are the real ones that every scene includes; fixture scenes of tests/fixtures/shell are
// served beside them from a scratch folder.

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/test_world.h"

namespace shelltest {

namespace fs = std::filesystem;

inline fs::path gameScenes() { return OLIVE_SOURCE_DIR "/scenes"; }

/// A scenes folder holding the fixture scenes of tests/fixtures/shell next to links to the
/// game's shared/, art/ and sounds/ folders, so a fixture scene can include "shared/music".
/// Made once per test process and removed when it ends.
inline const fs::path& fixtureScenes() {
    struct Folder {
        fs::path root = fs::temp_directory_path() / ("olive-shell-scenes-" + std::to_string(::getpid()));
        Folder() {
            fs::remove_all(root);
            fs::create_directories(root);
            for (const auto& e : fs::directory_iterator(OLIVE_SOURCE_DIR "/tests/fixtures/shell"))
                if (e.path().extension() == ".json") fs::copy_file(e.path(), root / e.path().filename());
            for (const char* d : {"shared", "art", "sounds"}) fs::create_directory_symlink(gameScenes() / d, root / d);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(root, ec);
        }
    };
    static const Folder folder;
    return folder.root;
}

/// A TestWorld on the game's scenes folder (or another), with pointer steps at world points.
struct ShellWorld : test::TestWorld {
    explicit ShellWorld(fs::path scenes = gameScenes()) : TestWorld(std::move(scenes)) {}
    void addCamera(float x = 0, float y = 0) {
        build({{{"name", "Main Camera"}, {"position", {x, y, -10}}, {"camera", nlohmann::json::object()}}});
    }
    /// Presses, moves and releases at world points; each event is handled on the next frame.
    void press(float x, float y) { pointer(eng::PointerEvent::Type::Down, x, y); }
    void move(float x, float y) { pointer(eng::PointerEvent::Type::Move, x, y); }
    void release(float x, float y) { pointer(eng::PointerEvent::Type::Up, x, y); }
};

}  // namespace shelltest
