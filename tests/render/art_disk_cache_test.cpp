// Rasterised art kept on disk: a second run reads it back instead of rasterising, exactly;
// a damaged file is no image at all; old files are trimmed to the budget.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/art_disk_cache.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/svg_cache.h"

namespace fs = std::filesystem;

namespace {

// The tests drive the disk cache in two ways: through SvgCache, as a scene does, and directly by
// store and load with made-up keys. Each works in temporary directories of its own, and a further
// run is played by building a new cache over the same directory, so that only the files carry
// anything across. Files are looked at only after a flush or after the cache that wrote them is
// destroyed, and the tests count on both to finish the writing.
struct TempDir {
    fs::path path = fs::temp_directory_path() /
                    ("olive_art_cache_test_" + std::to_string(getpid()) + "_" + std::to_string(++count));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    static inline int count = 0;
};

constexpr const char* kHill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 150 100">
  <rect width="150" height="100" fill="#8FD3FF"/><circle cx="75" cy="70" r="40" fill="#7CC242" stroke="#2E2A24" stroke-width="4"/></svg>)svg";

// Steps from row to row by the pitch, which counts bytes and may be more than four times the
// width. Only pixels of 32 bits can be read this way.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface* s) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

}  // namespace

TEST(RenderArtDiskCache, ASecondRunReadsTheSameImagesInsteadOfRasterising) {
    TempDir art, kept;
    // The unnamed stream closes at the end of the statement, so the file is whole before a cache
    // reads it.
    std::ofstream(art.path / "hill.svg") << kHill;
    // Cut into bands; the first run shares them out over 4 threads, the second over one: how
    // an image is cut follows its size, not the cores, so the second still finds it.
    auto drawnPixels = [&](int expectRasterised, int expectFromDisk, int threads) {
        // Declared before the SvgCache that is given its address, so it is destroyed after it.
        eng::ArtDiskCache disk(kept.path);
        eng::OffscreenCanvas canvas(240, 160);
        eng::SvgCache cache(canvas.renderer(), art.path, nullptr);
        cache.setDiskCache(&disk);
        cache.setBanding(8000, 8);
        cache.setThreads(threads);
        cache.prepare({{"hill.svg", 240}});  // the scene-load path
        const eng::SvgCache::Image* small = cache.exact("hill.svg", 60);  // the one-at-a-time path
        EXPECT_NE(small, nullptr);
        // Two images have been asked for by now, widths 240 and 60, which gives 2 and 0 on the
        // first run, 0 and 2 on the second.
        EXPECT_EQ(cache.rasterised(), expectRasterised);
        EXPECT_EQ(cache.loadedFromDisk(), expectFromDisk);
        eng::Placement at;
        eng::Painter(canvas.renderer()).draw(at, *cache.exact("hill.svg", 240), {0, 240, -160, 0}, {});
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x) px.push_back(canvas.pixel(x, y));
        return px;
    };
    // The two initialisers run from left to right, so the first run has left its files before the
    // second starts.
    std::vector<std::uint32_t> first = drawnPixels(2, 0, 4), second = drawnPixels(0, 2, 1);
    EXPECT_EQ(first, second);

    // The same file with other content is other art: rasterised anew.
    std::ofstream(art.path / "hill.svg") << std::string(kHill).replace(std::string(kHill).find("#8FD3FF"), 7,
                                                                       "#FFD38F");
    // Both colours are seven characters long, so the SVG keeps its length and only its content
    // tells the two apart.
    drawnPixels(2, 0, 1);
}

TEST(RenderArtDiskCache, ADamagedFileIsNoImage) {
    TempDir kept;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    // The first 400 pixels, 8 rows of 50, are clear and the other 600 are opaque with scattered
    // colours. The shift leaves the top byte zero, so alpha stays FF.
    for (int i = 0; i < 50 * 20; ++i)
        px[i] = i < 400 ? 0 : 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    {
        eng::ArtDiskCache disk(kept.path);
        disk.store(7, 50, s);
        disk.flush();
        SDL_Surface* back = disk.load(7, 50);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pixelsOf(back), pixelsOf(s));
        // A loaded surface belongs to the caller.
        SDL_FreeSurface(back);
        EXPECT_EQ(disk.load(7, 51), nullptr) << "another width is another image";
        EXPECT_EQ(disk.load(8, 50), nullptr);
    }
    fs::path file;
    for (const auto& e : fs::directory_iterator(kept.path)) file = e.path();
    ASSERT_FALSE(file.empty());
    const auto size = fs::file_size(file);
    struct Damage {
        const char* what;
        void (*apply)(const fs::path&, std::uintmax_t);
    };
    for (const Damage& d : {Damage{"cut short", [](const fs::path&f, std::uintmax_t n) { fs::resize_file(f, n - 9); }},
                            Damage{"a count changed",
                                   [](const fs::path&f, std::uintmax_t) {
                                       // Opening for both reading and writing keeps the other
                                       // bytes; for writing alone would empty the file. The length
                                       // stays right here, so it cannot give this damage away.
                                       std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                       io.seekp(20);  // the first token, just past the header
                                       std::uint32_t huge = 0x7FFFFFFF;
                                       io.write(reinterpret_cast<const char*>(&huge), 4);
                                   }},
                            Damage{"empty", [](const fs::path&f, std::uintmax_t) { fs::resize_file(f, 0); }}}) {
        SCOPED_TRACE(d.what);
        {
            // Writes the file whole again over the last round's damage; leaving the block ends the
            // cache before the file is measured.
            eng::ArtDiskCache disk(kept.path);
            disk.store(7, 50, s);
        }
        ASSERT_EQ(fs::file_size(file), size);
        d.apply(file, size);
        eng::ArtDiskCache disk(kept.path);
        EXPECT_EQ(disk.load(7, 50), nullptr);
    }
    SDL_FreeSurface(s);
}

TEST(RenderArtDiskCache, OldestFilesGoWhenOverBudget) {
    TempDir kept;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < 64 * 64; ++i)
        px[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);  // nothing to pack
    {
        eng::ArtDiskCache disk(kept.path);
        for (std::uint64_t key = 1; key <= 4; ++key) {
            disk.store(key, 64, s);
            disk.flush();
        }
        // Hours apart, so the order of age is plain: key 1 is the oldest.
        for (const auto& e : fs::directory_iterator(kept.path)) {
            // The first 16 characters of a file's name are its key in hexadecimal.
            unsigned long long key = std::stoull(e.path().filename().string().substr(0, 16), nullptr, 16);
            // Key 1 becomes 9 hours old and key 4 becomes 6.
            fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(10 - key));
        }
    }
    std::uintmax_t one = 0;
    // All four hold the same pixels, so any file's size will do.
    for (const auto& e : fs::directory_iterator(kept.path)) one = fs::file_size(e.path());
    eng::ArtDiskCache trimmed(kept.path, 2 * one + 10);  // room for two
    for (std::uint64_t key = 1; key <= 4; ++key) {
        SDL_Surface* back = trimmed.load(key, 64);
        EXPECT_EQ(back != nullptr, key >= 3) << key;
        SDL_FreeSurface(back);
    }
    SDL_FreeSurface(s);
}
