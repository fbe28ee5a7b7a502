// The SVG cache: the size a file states, and big images rasterised in bands on several cores
// coming out as the whole image would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/art_check.h"
#include "engine/render/placement.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/svg_cache.h"
#include "engine/render/svg_file.h"

namespace fs = std::filesystem;

TEST(RenderSvgFile, RootStatesTheSizeOrItsViewBox) {
    struct Case {
        const char* root;
        float width, height;
        bool bandable;
    };
    // The size comes from width and height given as plain numbers or in px. With percentages or
    // nothing stated it is the viewBox's size, and without a viewBox it is 0 by 0. The bandable
    // cases state a size and have either no viewBox or one of the same proportions: 120 by 80 fits
    // 60 by 40, but 10 by 20 does not fit 30 by 20. That last root also checks that stroke-width
    // is not taken for width.
    for (const Case& c :
         {Case{R"(<svg width="120" height="80" viewBox="0 0 60 40">)", 120, 80, true},
          Case{R"(<svg viewBox="10 10 300 200">)", 300, 200, false},
          Case{R"(<svg width="64px" height='32px'>)", 64, 32, true},
          Case{R"(<svg width="100%" height="100%" viewBox="0 0 50 50">)", 50, 50, false},
          Case{R"(<svg stroke-width="4" width="10" height="20" viewBox="0 0 30 20">)", 10, 20, false},
          Case{R"(<svg width="40" height="40" viewBox="0 0 40 40" preserveAspectRatio="none">)", 40, 40, false},
          Case{R"(<svg>)", 0, 0, false}}) {
        SCOPED_TRACE(c.root);
        eng::SvgRoot r = eng::svgRoot(std::string("<?xml version=\"1.0\"?>\n") + c.root + "<rect/></svg>");
        EXPECT_FLOAT_EQ(r.width, c.width);
        EXPECT_FLOAT_EQ(r.height, c.height);
        EXPECT_EQ(r.bandable, c.bandable);
    }
}

TEST(RenderSvgFile, BandsMatchTheWholeImage) {
    fs::path dir = fs::temp_directory_path() / ("olive_svg_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Shapes and a gradient that cross every band border, in a viewBox that is not at 0,0.
    std::ofstream(dir / "hill.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="50 20 150 100">
      <defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="20" x2="0" y2="120">
        <stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#DDF4FF"/></linearGradient></defs>
      <rect x="50" y="20" width="150" height="100" fill="url(#sky)"/>
      <circle cx="125" cy="70" r="40" fill="#7CC242" stroke="#2E2A24" stroke-width="4"/>
      <path d="M50 110 L125 25 L200 110" fill="none" stroke="#E84A3C" stroke-width="3"/></svg>)svg";
    constexpr int kWidth = 240;
    // Draws the image from a new cache onto a canvas of its own and hands back the canvas, whose
    // pixels outlast the cache. The two runs differ only in whether banding is set and prepare()
    // called before exact() asks for the image.
    auto drawn = [&](bool banded) {
        auto canvas = std::make_unique<eng::OffscreenCanvas>(kWidth, 200);
        eng::SvgCache cache(canvas->renderer(), dir, nullptr);
        if (banded) {
            cache.setBanding(4000, 6);
            // The same file and size are asked for twice in one call. The second entry must not
            // lead to a second image, and bands are not counted one by one.
            cache.prepare({{"hill.svg", kWidth}, {"hill.svg", kWidth}});
            EXPECT_EQ(cache.rasterised(), 1) << "one image, however many bands";
        }
        const eng::SvgCache::Image* img = cache.exact("hill.svg", kWidth);
        EXPECT_NE(img, nullptr);
        if (!img) return canvas;
        // The art is 300 by 200, so at width 240 the height is 240 * 200 / 300 = 160.
        EXPECT_EQ(img->height, 160);
        eng::Placement at;
        at.origin = {0, 0};
        // Local y goes up while pixel rows go down, so a rectangle from minus the height to 0,
        // placed at (0, 0), fills rows 0 to 159 with the image upright.
        eng::Painter(canvas->renderer())
            .draw(at, *img, {0, static_cast<float>(img->width), -static_cast<float>(img->height), 0}, {});
        return canvas;
    };
    auto whole = drawn(false), banded = drawn(true);
    int off = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t a = whole->pixel(x, y), b = banded->pixel(x, y);
            // A pixel counts once however many of its channels are off, hence the break. The bound
            // below comes to 240 * 160 / 200 = 192 pixels out of 38,400, half a percent.
            for (int shift = 8; shift < 32; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40) {
                    ++off;
                    break;
                }
        }
    EXPECT_LT(off, kWidth * 160 / 200) << "only edge smoothing may differ";
    fs::remove_all(dir);
}

TEST(RenderSvgFile, StyleRulesEndAtTheirLastDeclarationForTheLoader) {
    struct Case {
        const char* text;
        const char* loaded;
    };
    // The semicolons and blanks that end a rule are dropped before its closing brace, so "fill:
    // red; ;; }" ends as "fill: red}". This holds for a second style element and for one that is
    // not closed. A style attribute, and braces outside a style element, stay as they are.
    for (const Case& c : {Case{"<style>.a { fill: red; }</style>", "<style>.a { fill: red}</style>"},
                          Case{"<style>\n .a{fill:red;stroke:blue ; \n}\n .b { }\n .c{}</style>",
                               "<style>\n .a{fill:red;stroke:blue}\n .b {}\n .c{}</style>"},
                          Case{"<style>.a { fill: red; ;; }</style><style>.b { x: 1; }</style>",
                               "<style>.a { fill: red}</style><style>.b { x: 1}</style>"},
                          Case{"<rect style=\"fill: red; \"/>{ a; }<style>.a{b:c;}",
                               "<rect style=\"fill: red; \"/>{ a; }<style>.a{b:c}"},
                          Case{"<svg/>", "<svg/>"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::svgForLoader(c.text), c.loaded);
    }
}

// The loader once read past the end of a style rule's copy while the scene warm-up cut the
// loading panel into bands on several threads at an odd width: the same here, at many odd widths
// (AddressSanitizer catches the read in the test build with sanitizers).
TEST(RenderSvgCache, StyledArtInBandsOnThreadsAtOddWidths) {
    fs::path dir = fs::temp_directory_path() / ("olive_svg_style_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "styled.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720">
      <style> .ink { stroke: #2E2A24; stroke-width: 5; } .sky { fill: #8FD3FF; } .hill{fill:#7CC242;} .empty { } </style>
      <rect class="sky" x="0" y="0" width="1280" height="720"/>
      <path class="hill ink" d="M0 500 Q640 200 1280 500 L1280 720 L0 720 Z"/>
      <circle class="ink" cx="640" cy="360" r="300" fill="none"/></svg>)svg";
    // The real loading panel is copied from the source tree, so OLIVE_SOURCE_DIR has to name a
    // tree that holds it.
    fs::copy_file(fs::path(OLIVE_SOURCE_DIR) / "scenes/art/shared/loading_panel.svg", dir / "loading_panel.svg");
    // The canvas only lends its renderer to the caches; nothing is drawn on it, so its size does
    // not matter.
    auto canvas = std::make_unique<eng::OffscreenCanvas>(64, 64);
    // From 1201 to 1301 in steps of 4 gives 26 widths, all odd, and the width + 2 asked for below
    // is odd as well.
    for (int width = 1201; width <= 1301; width += 4) {
        SCOPED_TRACE(width);
        // A new cache for each width makes rasterised() count from zero and keeps textures of an
        // earlier width from being handed out.
        eng::SvgCache cache(canvas->renderer(), dir, nullptr);
        cache.setBanding(60'000, 8);
        cache.prepare({{"styled.svg", width}, {"loading_panel.svg", width}, {"styled.svg", width + 2}});
        for (const auto& [file, w] :
             {std::pair{"styled.svg", width}, {"loading_panel.svg", width}, {"styled.svg", width + 2}}) {
            const eng::SvgCache::Image* img = cache.exact(file, w);
            ASSERT_NE(img, nullptr) << file;
            EXPECT_EQ(img->width, w) << file;
            // Each keeps its own shape: 1280x720, and the loading panel with its side margins 1760x720.
            const bool panel = std::string(file) == "loading_panel.svg";
            const float ownWidth = panel ? 1760.0f : 1280.0f, ownHeight = 720.0f;
            // Heights are rounded up. At width 1201 the 1280 by 720 art comes to 675.6 rows and
            // becomes 676, and the panel comes to 491.3 and becomes 492.
            EXPECT_EQ(img->height, static_cast<int>(std::ceil(ownHeight * (static_cast<float>(w) / ownWidth)))) << file;
        }
        // By now exact() has asked for all three images again, so a count of 3 also means that it
        // found the prepared ones.
        EXPECT_EQ(cache.rasterised(), 3) << "every band drawn, none drawn again whole";
    }
    fs::remove_all(dir);
}

// A big image asked for on the spot, not warmed (a panel showing for the first time), is made
// in bands over the cores as the scene warm-up makes it: the same pixels, not one thread's
// whole frame's worth of work.
TEST(RenderSvgCache, ABigImageAskedForOnTheSpotIsMadeInBandsAsAWarmUpMakesIt) {
    const fs::path dir = fs::path(OLIVE_SOURCE_DIR) / "scenes/art";
    const int width = 1301;
    auto warmed = std::make_unique<eng::OffscreenCanvas>(width, 600),
         spot = std::make_unique<eng::OffscreenCanvas>(width, 600);
    // Each canvas gets its own cache, since an SDL texture can be drawn only with the renderer
    // that created it.
    eng::SvgCache a(warmed->renderer(), dir, nullptr), b(spot->renderer(), dir, nullptr);
    // Both caches get the same banding and only the first is prepared, so a difference in the
    // pixels could come only from how exact() makes an image that is not there yet.
    for (auto* c : {&a, &b}) c->setBanding(60'000, 8);
    a.prepare({{"shared/loading_panel.svg", width}});
    const eng::SvgCache::Image* made = a.exact("shared/loading_panel.svg", width);
    const eng::SvgCache::Image* asked = b.exact("shared/loading_panel.svg", width);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(asked, nullptr);
    ASSERT_EQ(asked->height, made->height);
    // Without rectangles SDL stretches the whole texture over the whole canvas. The heights were
    // found equal before this, so both images are stretched alike.
    SDL_RenderCopy(warmed->renderer(), made->texture, nullptr, nullptr);
    SDL_RenderCopy(spot->renderer(), asked->texture, nullptr, nullptr);
    EXPECT_TRUE(warmed->samePixels(*spot));
    EXPECT_EQ(b.rasterised(), 1);
}

TEST(RenderArtCheck, MarkupMustParseToItsEnd) {
    struct Case {
        const char* text;
        const char* fault;  // empty: fine
    };
    // The first case has a > inside a comment, an attribute value and a CDATA section, none of
    // which may end a tag, and a newline after the root, which is no fault. Positions count bytes
    // from 0: in the cut-off rect, <svg> takes 5 and <g> takes 3, so the tag starts at byte 8.
    for (const Case& c :
         {Case{"<?xml version=\"1.0\"?>\n<!-- a > b --><svg a='>'><g><![CDATA[ <x> ]]></g><rect/></svg>\n", ""},
          Case{"<svg><g><rect/></g>", "it ends with <svg> still open (cut short?)"},
          Case{"<svg><g><rect x=\"1", "a tag is cut off at byte 8"},
          Case{"<svg><!-- cut", "a comment is cut off at byte 5"},
          Case{"<svg><g></svg>", "</svg> closes an element that is not open"},
          Case{"<svg></svg><svg></svg>", "there is markup after the picture ends"},
          Case{"<svg></svg> trailing", "there is text after the picture ends"},
          Case{"just text", "it holds no picture"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::svgMarkupFault(c.text), c.fault);
    }
}

// Big images are drawn patch by patch: clear blocks left out, solid ones copied unblended.
TEST(RenderPatches, ClearAndSolidBlocksAreFoundWithAPixelOfMargin) {
    constexpr int kW = 256, kH = 256, kBlock = 64;
    struct Case {
        const char* name;
        // A plain function pointer can hold the lambdas below because they capture nothing.
        std::uint32_t (*pixel)(int x, int y);
        std::size_t patches;  // 0: not worth cutting
        int solid;  // patches copied unblended
    };
    // Blocks of 64 cut the image into 4 rows of 4. With the left half solid, block 0 of a row is
    // solid. Block 1 is too, but its margin of one pixel reaches the clear side at x 128, so it is
    // blended, and block 2 touches solid pixels in the same way. Block 3 is clear and left out.
    // That makes 2 patches a row: 8 in all, 4 of them solid.
    const Case cases[] = {
        {"all clear but one dot", [](int x, int y) -> std::uint32_t { return x == 100 && y == 100 ? 0xFF000000u : 0; },
         1, 0},
        // The dot sits one pixel past the first block's edge: that block is not clear either.
        {"a dot just over an edge", [](int x, int y) -> std::uint32_t { return x == 64 && y == 10 ? 0x80FFFFFFu : 0; },
         1, 0},
        // Per row of blocks: one solid, then the two blocks beside the edge as one blended run.
        {"left half solid", [](int x, int) -> std::uint32_t { return x < 128 ? 0xFF336699u : 0; }, 8, 4},
        {"half see-through everywhere", [](int, int) -> std::uint32_t { return 0x80FFFFFFu; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kW * kH));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px[static_cast<std::size_t>(y * kW + x)] = c.pixel(x, y);
        // The row length is given in bytes, four for each pixel, while the block size is in
        // pixels.
        std::vector<eng::Patch> found = eng::findPatches(px.data(), kW, kH, kW * 4, kBlock);
        EXPECT_EQ(found.size(), c.patches);
        EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const eng::Patch& p) { return p.opaque; }), c.solid);
        // Whatever is left out is clear.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool in = std::any_of(found.begin(), found.end(), [&](const eng::Patch& p) {
                    return x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                });
                // An empty list stands for an image not worth cutting, so there is nothing left
                // out to check. Otherwise a pixel in no patch would be lost when drawn, so its
                // alpha has to be 0. In these values alpha is the top byte, unlike in the colours
                // read from a canvas.
                if (!found.empty() && !in) {
                    ASSERT_EQ(px[static_cast<std::size_t>(y * kW + x)] >> 24, 0u) << x << "," << y;
                }
            }
    }
}

TEST(RenderPatches, PatchByPatchLooksTheSameAsTheWholeImage) {
    fs::path dir = fs::temp_directory_path() / ("olive_patch_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Mostly clear, with a solid block and a smoothed circle, as a scene's foreground layer is.
    std::ofstream(dir / "front.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300">
      <rect x="20" y="150" width="200" height="130" fill="#336699"/>
      <circle cx="320" cy="80" r="50" fill="#E84A3C" fill-opacity="0.6" stroke="#2E2A24" stroke-width="5"/></svg>)svg";
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "mirrored" : "upright");
        eng::OffscreenCanvas canvas(400, 300), reference(400, 300);
        eng::SvgCache cache(canvas.renderer(), dir, nullptr), plain(reference.renderer(), dir, nullptr);
        const eng::SvgCache::Image* img = cache.exact("front.svg", 400);
        ASSERT_NE(img, nullptr);
        ASSERT_FALSE(img->patches.empty()) << "a mostly clear image is cut";
        // This is a copy, so clearing its patches leaves the cache's own image alone. Without
        // patches the painter draws it in one piece, which is the reference.
        eng::SvgCache::Image whole = *plain.exact("front.svg", 400);
        whole.patches.clear();
        eng::Placement at;
        // With a scale of -1 the image runs leftwards from its origin, so the origin moves to 400
        // and the image still covers columns 0 to 400.
        at.origin = {flipped ? 400.0f : 0.0f, 0};
        at.sx = flipped ? -1.0f : 1.0f;
        // The first four numbers are the place, x 0 to 400 and y -300 to 0; the last four are the
        // part of the image shown, here the full 0 to 1 both ways.
        eng::Piece piece{0, 400, -300, 0, 0, 1, 0, 1};
        for (auto* c : {&canvas, &reference}) {
            // Both canvases start from one colour that is not in the art. A block wrongly left out
            // would show it, and the half see-through circle has something to blend with.
            SDL_SetRenderDrawColor(c->renderer(), 0x80, 0xC0, 0x40, 0xFF);
            SDL_RenderClear(c->renderer());
        }
        eng::Painter(canvas.renderer()).draw(at, *img, piece, {});
        eng::Painter(reference.renderer()).draw(at, whole, piece, {});
        int off = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) off += canvas.pixel(x, y) != reference.pixel(x, y);
        EXPECT_EQ(off, 0);
    }
    fs::remove_all(dir);
}

namespace {

/// A folder of art files for one test, removed after it.
struct ArtDir {
    // The process id separates runs, and the test's name separates the tests within one.
    // GoogleTest has a current test only while one is running, so an ArtDir must be made inside a
    // test body.
    fs::path dir = fs::temp_directory_path() / ("olive_svg_art_" + std::to_string(getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ArtDir() { fs::create_directories(dir); }
    // As a destructor this also runs when a failed ASSERT leaves the test early. The tests declare
    // their ArtDir before the caches that read from it, so the folder outlasts them.
    ~ArtDir() { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    /// A 300x200 hill on a sky with an outline, and a 40 px sun.
    void writeHillAndSun() const {
        // The proportions of 3 to 2 give the canvas sizes used by the tests: 240 by 160 and 600 by
        // 400.
        write(
            "hill.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 150 100">)"
            R"(<rect width="150" height="100" fill="#8FD3FF"/><circle cx="75" cy="70" r="40" fill="#7CC242" stroke="#2E2A24" stroke-width="4"/></svg>)");
        write(
            "sun.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="15" fill="#FFC93C"/></svg>)");
    }
};

}  // namespace

TEST(RenderSvgCache, ArtShownAtAnotherShapeIsRasterisedAtThatShapeWholeOrInBands) {
    ArtDir art;
    // Red on the left, blue on the right, in a viewBox that is not at 0,0.
    art.write(
        "halves.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="10 10 64 64">)"
        R"(<rect x="10" y="10" width="32" height="64" fill="#FF0000"/><rect x="42" y="10" width="32" height="64" fill="#0000FF"/></svg>)");
    // The result is a name that prepare() and exact() take in place of the file's own. It asks for
    // a width four times the height, so at 200 wide the square art comes out 50 high.
    const std::string wide = eng::SvgCache::reshaped("halves.svg", 4.0f);
    for (bool banded : {false, true}) {
        SCOPED_TRACE(banded ? "in bands" : "whole");
        eng::OffscreenCanvas canvas(200, 50);
        eng::SvgCache cache(canvas.renderer(), art.dir, nullptr);
        if (banded) {
            cache.setBanding(1000, 4);
            cache.prepare({{wide, 200}});
        }
        const eng::SvgCache::Image* img = cache.exact(wide, 200);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->width, 200);
        EXPECT_EQ(img->height, 50);
        EXPECT_TRUE(img->opaque);
        eng::Placement at;
        eng::Painter(canvas.renderer()).draw(at, *img, {0, 200, -50, 0}, {});
        // The columns lie 2 or 3 pixels in from the edges and from the middle at 100, clear of
        // smoothing, so exact colours can be asked for. Art fitted in without stretching would be
        // 50 by 50, and centred it would cover only columns 75 to 125, leaving the outer two
        // checks without paint.
        for (int y : {1, 25, 48}) {
            EXPECT_EQ(canvas.pixel(2, y), 0xFF0000FFu) << "left edge, row " << y;
            EXPECT_EQ(canvas.pixel(97, y), 0xFF0000FFu) << "left of the middle, row " << y;
            EXPECT_EQ(canvas.pixel(103, y), 0x0000FFFFu) << "right of the middle, row " << y;
            EXPECT_EQ(canvas.pixel(197, y), 0x0000FFFFu) << "right edge, row " << y;
        }
        EXPECT_EQ(cache.rasterised(), 1);
    }
    // The root here closes itself, so there is nothing inside it to put into a new shape, and the
    // answer is no text at all rather than an empty picture.
    EXPECT_EQ(eng::svgReshaped(R"(<svg width="4" height="4"/>)", eng::svgRoot(R"(<svg width="4" height="4"/>)"), 2),
              std::nullopt)
        << "a root with no content to wrap";
}

TEST(RenderSvgCache, AColumnTheLoaderRoundsUpIsLeftOutAndAlmostOpaqueEdgesCountAsOpaque) {
    struct Case {
        const char* what;
        int artWidth, artHeight, askedWidth;
        const char* paint;  // the rect's fill attributes
        int width;
        bool opaque;
    };
    const Case cases[] = {
        {"the loader's sums make 154 of 153 come out 155", 153, 236, 154, R"(fill="#F2B705")", 154, true},
        {"edge coverage comes out a few steps short of full", 990, 742, 991, R"(fill="#FFF6E0")", 991, true},
        {"at its own size", 64, 64, 64, R"(fill="#FFF6E0")", 64, true},
        {"see-through art stays see-through", 64, 64, 64, R"(fill="#FFF6E0" fill-opacity="0.5")", 64, false},
    };
    ArtDir art;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name carries the width and the kind, so the two cases 64 wide get separate files,
        // 64_solid.svg and 64_clear.svg.
        std::string name = std::to_string(c.artWidth) + "_" + (c.opaque ? "solid" : "clear") + ".svg";
        // The rect is one unit taller than the picture. At 991 wide the height of 742 becomes
        // 742.7 rows, rounded up to 743, so the last row reaches past the picture's end, and the
        // extra unit keeps it covered with paint.
        art.write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(c.artWidth) +
                            "\" height=\"" + std::to_string(c.artHeight) + "\" viewBox=\"0 0 " +
                            std::to_string(c.artWidth) + " " + std::to_string(c.artHeight) + "\"><rect width=\"" +
                            std::to_string(c.artWidth) + "\" height=\"" + std::to_string(c.artHeight + 1) + "\" " +
                            c.paint + "/></svg>");
        eng::OffscreenCanvas canvas(8, 8);
        eng::SvgCache cache(canvas.renderer(), art.dir, nullptr);
        const eng::SvgCache::Image* img = cache.exact(name, c.askedWidth);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->opaque, c.opaque);
    }
}

TEST(RenderPainter, AStretchedCopyReachingPastTheTargetShowsWhatTheWholeCopyWould) {
    ArtDir art;
    art.write(
        "bands.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
        R"(<rect width="10" height="20" fill="#E84A3C"/><rect x="10" width="10" height="20" fill="#7CC242"/>)"
        R"(<rect x="20" width="10" height="20" fill="#2E2A24"/><rect x="30" width="10" height="20" fill="#8FD3FF"/></svg>)");
    struct Case {
        const char* what;
        float x, y, sx, sy;  // where the image's top left lands on the small target, and its scale
    };
    // The small target is a 100x60 window onto the big one, at 150,60.
    for (const Case& c :
         {Case{"off the left", -130, 10, 6, 2}, Case{"off the right", 40, 10, 6, 2},
          Case{"off both sides and the top", -90, -25, 7, 4}, Case{"mirrored, off the left", -130, 10, -6, 2},
          Case{"mirrored, off the bottom", 20, 40, 5, -3}}) {
        SCOPED_TRACE(c.what);
        eng::OffscreenCanvas small(100, 60), big(400, 180);
        eng::SvgCache smallCache(small.renderer(), art.dir, nullptr), bigCache(big.renderer(), art.dir, nullptr);
        auto draw = [&](eng::OffscreenCanvas& canvas, eng::SvgCache& cache, float dx, float dy) {
            // Asked for at its own width of 40, so the enlarging is left to the painter and the
            // same small image is stretched on both canvases.
            const eng::SvgCache::Image* img = cache.exact("bands.svg", 40);
            ASSERT_NE(img, nullptr);
            eng::Placement at;
            // With a negative scale the image is drawn back from its origin. Adding its drawn size
            // keeps c.x and c.y as the top left corner: 40 pixels at -6 from -130 puts the origin
            // at 110.
            at.origin = {c.x + dx + (c.sx < 0 ? 40 * -c.sx : 0), c.y + dy + (c.sy < 0 ? 20 * -c.sy : 0)};
            at.sx = c.sx, at.sy = c.sy;
            eng::Painter(canvas.renderer()).draw(at, *img, {0, 40, -20, 0}, {});
        };
        // The same draw runs twice, the second time moved by 150 and 60. In the first case the
        // image spans columns -130 to 110 on the small canvas, past its edge, but 20 to 260 on the
        // big one, where it fits.
        draw(small, smallCache, 0, 0);
        draw(big, bigCache, 150, 60);
        // Cut exactly at the edge, the smoothing across it is lost: within half a source
        // pixel of the target's edge the colours may differ.
        const int mx = static_cast<int>(std::ceil(std::fabs(c.sx) / 2)),
                  my = static_cast<int>(std::ceil(std::fabs(c.sy) / 2));
        int off = 0;
        for (int y = my; y < 60 - my; ++y)
            for (int x = mx; x < 100 - mx; ++x) {
                std::uint32_t a = small.pixel(x, y), b = big.pixel(x + 150, y + 60);
                for (int shift = 8; shift < 32; shift += 8)
                    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) {
                        ++off;
                        break;
                    }
            }
        EXPECT_LE(off, 60) << "at most a column of smoothing may differ";
    }
}

// A scene's art made on other threads while frames go on, then turned into textures a few at a
// time: the same images, pixel for pixel, as made all at once; a new scene drops what is not done.
TEST(RenderSvgCache, ArtMadeInTheBackgroundIsTheArtMadeAtOnce) {
    ArtDir art;
    art.writeHillAndSun();
    const std::vector<std::pair<std::string, int>> wanted{{"hill.svg", 240}, {"sun.svg", 64}, {"hill.svg", 120}};
    auto drawn = [&](bool background) {
        auto canvas = std::make_unique<eng::OffscreenCanvas>(240, 160);
        eng::SvgCache cache(canvas->renderer(), art.dir, nullptr);
        cache.setBanding(8000, 8);
        if (background) {
            cache.prepareInBackground(wanted);
            // The count starts at 1 because the call that ends the loop is not counted inside it.
            // The budget is so small that one texture uses it up, so three images cannot be
            // finished in a single call.
            int calls = 1;
            while (!cache.backgroundReady(0.001)) ++calls;
            EXPECT_GE(calls, 2) << "at most one texture a call past the budget";
        } else {
            cache.prepare(wanted);
        }
        EXPECT_EQ(cache.rasterised(), 3);
        eng::Placement at;
        eng::Painter painter(canvas->renderer());
        for (const auto& [file, w] : wanted) {
            const eng::SvgCache::Image* img = cache.exact(file, w);
            EXPECT_NE(img, nullptr) << file << " " << w;
            if (img)
                painter.draw(at, *img, {0, static_cast<float>(img->width), -static_cast<float>(img->height), 0}, {});
        }
        EXPECT_EQ(cache.rasterised(), 3) << "nothing made again when drawn";
        return canvas;
    };
    auto once = drawn(false), later = drawn(true);
    EXPECT_TRUE(once->samePixels(*later));

    eng::OffscreenCanvas canvas(64, 64);
    eng::SvgCache cache(canvas.renderer(), art.dir, nullptr);
    cache.prepareInBackground(wanted);
    // Starting a scene drops the images still being made. So there is nothing to wait for,
    // backgroundReady() says yes even with a budget of zero, and no texture was kept.
    cache.beginScene();  // the next scene came first
    EXPECT_TRUE(cache.backgroundReady(0));
    EXPECT_EQ(cache.textureCount(), 0);
}

TEST(RenderSvgCache, ArtMadeSoonStandsInFromAnotherSizeThenIsTheArtMadeAtOnce) {
    ArtDir art;
    art.writeHillAndSun();
    auto shown = [](eng::SvgCache& cache, int width) {
        auto canvas = std::make_unique<eng::OffscreenCanvas>(240, 160);
        const eng::SvgCache::Image* img = cache.exact("hill.svg", width);
        EXPECT_NE(img, nullptr);
        if (img) {
            eng::Painter painter(canvas->renderer());
            painter.draw(eng::Placement{}, *img,
                         {0, static_cast<float>(img->width), -static_cast<float>(img->height), 0}, {});
        }
        return canvas;
    };
    eng::OffscreenCanvas once(8, 8);
    eng::SvgCache atOnce(once.renderer(), art.dir, nullptr);
    auto expected = shown(atOnce, 240);

    eng::OffscreenCanvas canvas(8, 8);
    eng::SvgCache cache(canvas.renderer(), art.dir, nullptr);
    // From here on exact() may answer with an image of another size and note the wanted one as
    // pending. A caller has to go by the width of the image it gets, not the width it asked for.
    cache.setMakeSoon(true);
    const eng::SvgCache::Image* first = cache.exact("hill.svg", 240);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 60) << "nothing of it made yet: a quarter of the size stands in";
    EXPECT_EQ(cache.soonPending(), 1u);
    EXPECT_EQ(cache.exact("hill.svg", 240)->width, 60) << "asked again, it is not made twice";
    EXPECT_EQ(cache.soonPending(), 1u);
    // endFrame() moves the pending work forward a step at a time, so the loop plays empty frames
    // until it is done. The limit of 1000 turns work that never ends into a failed check.
    for (int frames = 0; cache.soonPending() > 0 && frames < 1000; ++frames) cache.endFrame();
    EXPECT_EQ(cache.soonPending(), 0u);
    EXPECT_EQ(cache.exact("hill.svg", 240)->width, 240);
    EXPECT_TRUE(shown(cache, 240)->samePixels(*expected)) << "made in steps, it is the art made at once";

    // Asking for 200 leaves that size pending although 240 stands in for it. The sun is made on
    // the spot and adds nothing, which is why one is pending after both calls.
    EXPECT_EQ(cache.exact("hill.svg", 200)->width, 240) << "the nearest size made stands in";
    EXPECT_EQ(cache.exact("sun.svg", 64)->width, 64) << "a small image is made on the spot";
    EXPECT_EQ(cache.soonPending(), 1u);
    cache.beginScene();
    EXPECT_EQ(cache.soonPending(), 0u) << "a new scene drops what the last one asked for";

    // A big image's texture, made a band of rows at a time, and one made soon, are the texture
    // made at once.
    auto big = [&](int how) {
        auto out = std::make_unique<eng::OffscreenCanvas>(600, 400);
        eng::SvgCache c(out->renderer(), art.dir, nullptr);
        c.setBanding(1L << 30, 1);
        const std::vector<std::pair<std::string, int>> wanted{{"hill.svg", 600}};
        if (how == 0) c.prepare(wanted);
        c.setMakeSoon(true);
        int calls = 1;
        if (how == 1) {
            c.prepareInBackground(wanted);
            while (!c.backgroundReady(0.0001)) ++calls;
        }
        if (how == 2) {
            c.exact("hill.svg", 600);
            for (; c.soonPending() > 0; ++calls) c.endFrame();
        }
        if (how == 1) {  // a budget far below a band of rows: many calls
            EXPECT_GT(calls, 4) << how;
        }
        const eng::SvgCache::Image* img = c.exact("hill.svg", 600);
        EXPECT_TRUE(img && img->width == 600) << how;
        if (img) eng::Painter(out->renderer()).draw(eng::Placement{}, *img, {0, 600, -400, 0}, {});
        return out;
    };
    auto whole = big(0);
    EXPECT_TRUE(big(1)->samePixels(*whole)) << "in the background";
    EXPECT_TRUE(big(2)->samePixels(*whole)) << "made soon";
}

TEST(RenderSvgCache, AScenesOwnArtOutlastsTheBudgetWhatIsMadeOnDemandGoesFirst) {
    ArtDir art;
    art.write(
        "hill.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 150 100">)"
        R"(<rect width="150" height="100" fill="#8FD3FF"/><circle cx="75" cy="70" r="40" fill="#7CC242"/></svg>)");
    eng::OffscreenCanvas canvas(8, 8);
    eng::SvgCache cache(canvas.renderer(), art.dir, nullptr);
    // At four bytes a pixel the 240 by 160 image alone takes 153,600 bytes, so the cache is over
    // its budget from the first image on and something has to be chosen to go.
    cache.setBudget(100'000);  // bytes: less than the scene's two images
    cache.beginScene();
    // A scene shows the 240 px one and keeps a panel at 200 px hidden; a tween asks for 100 px.
    const std::vector<std::pair<std::string, int>> scene{{"hill.svg", 240}, {"hill.svg", 200}};
    // The list is given after beginScene(), because that call ends the claim of the scene before.
    // It names sizes as well as files, so hill.svg at 100 is not covered by it.
    cache.keepForScene(scene);
    cache.prepare(scene);
    ASSERT_NE(cache.exact("hill.svg", 100), nullptr);
    EXPECT_EQ(cache.rasterised(), 3);
    for (int frames = 0; frames < 5; ++frames) {
        // Only the 240 image is used in these frames. The 200 and 100 ones lie equally idle, so
        // what saves the first of them is being on the scene's list.
        ASSERT_NE(cache.exact("hill.svg", 240), nullptr);
        cache.endFrame();
    }
    EXPECT_EQ(cache.textureCount(), 2) << "what the scene did not start with went, over the budget";
    ASSERT_NE(cache.exact("hill.svg", 200), nullptr);
    EXPECT_EQ(cache.rasterised(), 3) << "the hidden panel, unused for five frames, was not made again";
    // The count goes from 3 to 4, which shows that this size really had been dropped and was made
    // anew.
    ASSERT_NE(cache.exact("hill.svg", 100), nullptr);
    EXPECT_EQ(cache.rasterised(), 4);

    cache.beginScene();  // the next scene's start: the last one's art is the budget's again
    // Nothing is kept for a scene now and nothing is asked for between the frames, so two frame
    // ends are enough to clear every texture.
    cache.endFrame();
    cache.endFrame();
    EXPECT_EQ(cache.textureCount(), 0);
}

// Flat scenery goes on past the view as its outermost row or column of pixels stretched out
// (see SceneRenderer): such a copy is the same row over and over, so a frame that draws only
// around what moved cuts it, rather than drawing it whole, and still shows what the whole
// frame would.
TEST(RenderPainter, AnEdgeStretchedFromOneRowIsCutAroundWhatMovedAsTheWholeFrameShowsIt) {
    ArtDir art;
    art.write(
        "sky.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><defs>)"
        R"(<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#8FD3FF"/>)"
        R"svg(<stop offset="1" stop-color="#E84A3C"/></linearGradient></defs><rect width="120" height="80" fill="url(#g)"/></svg>)svg");
    art.write(
        "dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12"><circle cx="6" cy="6" r="5" fill="#2E2A24"/></svg>)");
    struct Case {
        const char* what;
        eng::Piece edge;  // in pixels of the target, from one row or one column of the image
    };
    // The image is 120 by 80, so one row is 1/80 of its height and one column 1/120 of its width.
    // Both strips start at index 3 and are exactly one pixel thick.
    const float row = 3.0f / 80, column = 3.0f / 120;
    for (const Case& c : {Case{"a row stretched down", {10, 130, 0, 97, 0, 1, row, row + 1.0f / 80}},
                          Case{"a column stretched across", {0, 117, 20, 100, column, column + 1.0f / 120, 0, 1}}}) {
        SCOPED_TRACE(c.what);
        // Draws one complete frame: a white ground, the stretched strip, then the dot on top.
        // Steps differ only in the dot's place, 7 pixels further right each time, so nothing else
        // changes from frame to frame.
        auto frame = [&](eng::Painter& painter, eng::SvgCache& cache, int step) {
            painter.beginFrame();
            painter.fill(nullptr, {1, 1, 1, 1});
            eng::Placement bottom;  // local y goes up the target from its bottom edge
            // With the origin at row 120, the first strip's y of 0 to 97 lands on rows 23 to 120
            // and the second's 20 to 100 on rows 20 to 100. The dot covers rows 28 to 40, so it
            // moves over the strip in both cases.
            bottom.origin = {0, 120};
            painter.draw(bottom, *cache.exact("sky.svg", 120), c.edge, {});
            eng::Placement at;
            at.origin = {30.0f + 7.0f * static_cast<float>(step), 40};
            painter.draw(at, *cache.exact("dot.svg", 12), {0, 12, 0, 12}, {});
            painter.endFrame();
        };
        eng::OffscreenCanvas played(160, 120);
        eng::SvgCache playedArt(played.renderer(), art.dir, nullptr);
        eng::Painter painter(played.renderer());
        // One painter plays all six frames, since it has to have drawn the frame before to redraw
        // only what changed.
        for (int step = 0; step < 6; ++step) frame(painter, playedArt, step);
        // A dot 12 pixels wide that moves by 7 touches 19 by 12 pixels, or 228. The limit of 800
        // leaves room for a margin and is far below the whole 160 by 120, which is 19,200.
        const long area = painter.lastFrame().changedArea;
        EXPECT_GT(area, 0);
        EXPECT_LT(area, 40 * 20) << "drawn around the dot alone";
        eng::OffscreenCanvas whole(160, 120);
        eng::SvgCache wholeArt(whole.renderer(), art.dir, nullptr);
        eng::Painter once(whole.renderer());
        // The reference is a single frame with layering off, drawn at step 5, the last one played
        // above, so both canvases hold the same moment.
        once.setLayered(false);
        frame(once, wholeArt, 5);
        EXPECT_TRUE(played.samePixels(whole));
    }
}
