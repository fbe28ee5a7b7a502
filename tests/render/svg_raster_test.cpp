// SVG art rasterised in steps: pixel for pixel what SDL_image's loader makes at once, for every
// picture of the game, however small the steps.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/data_file.h"
#include "engine/render/svg_file.h"
#include "engine/render/svg_raster.h"

namespace fs = std::filesystem;

namespace {

/// What the game made before: SDL_image's loader, then ARGB, the column a rounding adds cut off.
SDL_Surface* byTheLoader(const std::string& text, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    if (!loaded) return nullptr;
    SDL_Surface* view = loaded->w == width + 1
                            ? SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, width, loaded->h, 32, loaded->pitch,
                                                                 loaded->format->format)
                            : nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(view ? view : loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (view) SDL_FreeSurface(view);
    SDL_FreeSurface(loaded);
    return argb;
}

/// Where two pictures first differ, "" when they are the same.
std::string difference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return a == b ? "" : "one of them is missing";
    if (a->w != b->w || a->h != b->h)
        return std::to_string(a->w) + "x" + std::to_string(a->h) + " against " + std::to_string(b->w) + "x" +
               std::to_string(b->h);
    for (int y = 0; y < a->h; ++y) {
        auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            if (ra[x] != rb[x]) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

/// The picture made in steps of about `budgetMs`; `steps` counts them.
SDL_Surface* inSteps(const std::string& text, int width, double budgetMs, int& steps) {
    eng::SvgRaster raster(text, width);
    for (steps = 1; !raster.step(budgetMs); ++steps) {}
    return raster.take();
}

}  // namespace

TEST(RenderSvgRaster, EveryPictureOfTheGameIsWhatSDLImagesLoaderMakes) {
    int files = 0;
    std::set<std::string> dashed;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(OLIVE_SOURCE_DIR) / "scenes/art")) {
        if (entry.path().extension() != ".svg") continue;
        std::optional<std::string> bytes = eng::readDataFile(entry.path());
        ASSERT_TRUE(bytes) << entry.path();
        const std::string text = eng::svgForLoader(*bytes);
        eng::SvgRoot root = eng::svgRoot(text);
        ++files;
        // Its own width (up to 640 px, to keep the test short) and an odd one that rounds.
        for (int width : {std::clamp(static_cast<int>(root.width), 1, 640), 153}) {
            SCOPED_TRACE(entry.path().string() + " at " + std::to_string(width));
            std::string error;
            SDL_Surface* ours = eng::SvgRaster::rasterise(text, width, error);
            SDL_Surface* theirs = byTheLoader(text, width);
            if (text.find("stroke-dasharray") == std::string::npos) {
                EXPECT_EQ(difference(ours, theirs), "") << error;
            } else {
                // SDL_image's nanosvg strokes a dashed line's last dash with directions it never
                // worked out, read from memory left as it was: its dashes come out differently
                // from one call to the next, and only the size is compared. Ours come out alike
                // on every call. Such art is listed below.
                dashed.insert(fs::relative(entry.path(), fs::path(OLIVE_SOURCE_DIR) / "scenes/art").string());
                EXPECT_TRUE(ours && theirs && ours->w == theirs->w && ours->h == theirs->h) << error;
                SDL_Surface* again = eng::SvgRaster::rasterise(text, width, error);
                EXPECT_EQ(difference(ours, again), "") << "made again";
                if (again) SDL_FreeSurface(again);
            }
            for (SDL_Surface* s : {ours, theirs})
                if (s) SDL_FreeSurface(s);
        }
    }
    EXPECT_GT(files, 100) << "the game's art was not found";
    EXPECT_EQ(dashed, (std::set<std::string>{"drivig/wheel.svg", "farming/basket_front.svg", "frontend/ad_banner.svg",
                                             "shared/journey_board.svg"}))
        << "art with dashed strokes, whose pixels SDL_image's loader changes from one rasterisation to the next";
}

TEST(RenderSvgRaster, MadeInStepsIsMadeAtOnceAndBadTextFails) {
    const std::string art =
        eng::svgForLoader(*eng::readDataFile(fs::path(OLIVE_SOURCE_DIR) / "scenes/art/shared/loading_panel.svg"));
    struct Case {
        const char* what;
        std::string text;
        int width;
    };
    const std::vector<Case> cases{
        {"gradients, a stroke, an even-odd hole, half-clear paint",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90"><defs>)svg"
         R"svg(<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f80"/><stop offset="1" stop-color="#08f" stop-opacity="0.3"/></linearGradient>)svg"
         R"svg(<radialGradient id="r"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#0a0"/></radialGradient></defs>)svg"
         R"svg(<rect x="4" y="4" width="112" height="82" rx="12" fill="url(#g)" stroke="#222" stroke-width="5"/>)svg"
         R"svg(<path d="M20 20 h60 v50 h-60 z M35 35 h30 v20 h-30 z" fill-rule="evenodd" fill="url(#r)"/>)svg"
         R"svg(<circle cx="90" cy="60" r="22" fill="#c03" fill-opacity="0.5" stroke="#fc0" stroke-dasharray="4 3"/></svg>)svg",
         301},
        {"a picture of the game, wide", art, 1500},
        {"a band's text, as the desktop cuts one", *eng::svgBand(art, eng::svgRoot(art), 700, 40, 90), 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        SDL_Surface* once = eng::SvgRaster::rasterise(c.text, c.width, error);
        ASSERT_NE(once, nullptr) << error;
        EXPECT_EQ(once->w, c.width);
        int steps = 0;
        SDL_Surface* stepped = inSteps(c.text, c.width, 0.0001, steps);
        EXPECT_EQ(difference(once, stepped), "");
        EXPECT_GT(steps, 3) << "rows, shapes and the finish are cut into steps";
        SDL_FreeSurface(once);
        if (stepped) SDL_FreeSurface(stepped);
    }
    for (const char* bad : {"", "<svg></svg>", "not a picture", R"(<svg width="0" height="5"><rect/></svg>)"}) {
        SCOPED_TRACE(bad);
        eng::SvgRaster raster(bad, 64);
        EXPECT_TRUE(raster.step(0.0001)) << "a text that does not parse fails at once";
        EXPECT_EQ(raster.take(), nullptr);
        EXPECT_NE(raster.error(), "");
    }
}
