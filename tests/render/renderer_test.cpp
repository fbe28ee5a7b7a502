// The scene renderer drawing small fixture scenes into an offscreen canvas, checked pixel by
// pixel: order, hiding, clipping, mirroring, tiling, bars, text, and the texture cache.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/render/scene_renderer.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;

namespace {

// Colours are packed as red, green, blue and alpha from the top byte down, so 0xFF0000FF is opaque
// red. The checks compare pixel() results in this layout, and hex() prints it.
constexpr std::uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF, kBars = 0x2E2A24FF;
constexpr std::uint32_t kSky = 0x8FD3FFFF;  // the fixture camera's background

/// Art for the fixtures: flat squares, and one that is red on the left and blue on the right
/// so mirroring shows.
void writeArt(const fs::path& dir) {
    fs::create_directories(dir);
    // Wraps the body in a 64 by 64 root, so a rect 32 wide covers exactly half the picture. The
    // stream is a temporary, so each file is closed before the next one is written.
    auto svg = [&](const char* name, const std::string& body) {
        std::ofstream(dir / name)
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)" << body
            << "</svg>\n";
    };
    svg("red.svg", R"(<rect width="64" height="64" fill="#FF0000"/>)");
    svg("blue.svg", R"(<rect width="64" height="64" fill="#0000FF"/>)");
    svg("white.svg", R"(<rect width="64" height="64" fill="#FFFFFF"/>)");
    svg("halves.svg",
        R"(<rect width="32" height="64" fill="#FF0000"/><rect x="32" width="32" height="64" fill="#0000FF"/>)");
    std::ofstream(dir / "broken.svg") << "this is no svg";
}

// Compares blue, green and red in turn; the alpha byte at shift 0 is not looked at. The limit is
// inclusive: with 12, channels 0x80 and 0x8C match and 0x80 and 0x8D do not. The casts to int come
// before the subtraction, since an unsigned difference would wrap instead of going negative.
bool sameColour(std::uint32_t a, std::uint32_t b, int tolerance = 12) {
    for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

std::string hex(std::uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", c);
    return buf;
}

::testing::AssertionResult looksLike(std::uint32_t got, std::uint32_t want) {
    // Returning an assertion result instead of a bool makes a failed EXPECT_TRUE print both
    // colours.
    if (sameColour(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << hex(got) << " where " << hex(want) << " was expected";
}

struct Render : ::testing::Test {
    // Set once, before any fixture object exists, because the world below takes it when it is
    // constructed. The process id keeps two runs at the same time out of each other's folder.
    static inline fs::path root;
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("olive_render_test_" + std::to_string(getpid()));
        writeArt(root / "art");
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    test::TestWorld t{root};
    // Members are destroyed in reverse order, so the renderer goes before the canvas it draws on
    // and before the world whose trace it was given. Keep this order of declaration.
    std::unique_ptr<eng::OffscreenCanvas> canvas;
    std::unique_ptr<eng::SceneRenderer> renderer;

    void SetUp() override { use(320, 180); }
    void use(int w, int h) {
        // The old renderer was built on the old canvas's renderer(), so it has to go first;
        // replacing the canvas before it would leave it pointing at something destroyed.
        renderer.reset();
        canvas = std::make_unique<eng::OffscreenCanvas>(w, h);
        t.world.setViewport(eng::Viewport::fit(static_cast<float>(w), static_cast<float>(h)));
        fs::path font = fs::path(OLIVE_BINARY).parent_path() / "fonts" / "Andika-Regular.ttf";
        // The trace passed here is that of t.world, and it stays so even when a world made by
        // fresh() is drawn.
        renderer = std::make_unique<eng::SceneRenderer>(canvas->renderer(), root / "art", font, &t.world.trace());
    }
    /// The scene: a camera (sky background) plus `objects`.
    void scene(nlohmann::json objects) {
        // `{x}` of one object is the object itself to some compilers (Clang), a list to others.
        if (!objects.is_array()) objects = nlohmann::json::array({objects});
        // The camera goes in front and the caller's objects keep their own sequence, which decides
        // between sprites of equal order.
        objects.insert(objects.begin(), R"({"name": "Main Camera", "camera": {"background": "#8FD3FF"}})"_json);
        t.build(objects);
    }
    /// A world of its own for one case of a table, with the camera first.
    std::unique_ptr<test::TestWorld> fresh(nlohmann::json objects,
                                           const char* camera = R"({"background": "#8FD3FF"})") {
        auto w = std::make_unique<test::TestWorld>(root);
        // The size is taken from the canvas as it is now, so a test that changes the shape has to
        // call use() before fresh().
        w->world.setViewport(
            eng::Viewport::fit(static_cast<float>(canvas->width()), static_cast<float>(canvas->height())));
        if (!objects.is_array()) objects = nlohmann::json::array({objects});
        objects.insert(objects.begin(),
                       nlohmann::json{{"name", "Main Camera"}, {"camera", nlohmann::json::parse(camera)}});
        w->build(objects);
        return w;
    }
    // Reads the last frame and draws nothing itself. The position goes through the camera and
    // viewport of t.world, so it suits scenes built with scene(); tests with a world from fresh()
    // read fixed pixels or ask that world.
    std::uint32_t at(float x, float y) {
        eng::Vec2 s = t.world.worldToScreen({x, y, 0});
        return canvas->pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    std::uint32_t drawnAt(float x, float y) {
        renderer->draw(t.world);
        return at(x, y);
    }
    // Keeps the errors that contain this phrase, in the order reported, so other errors do not
    // upset the count.
    std::vector<std::string> artErrors() const {
        std::vector<std::string> out;
        for (const auto& l : t.of("error"))
            if (l.find("cannot be drawn") != std::string::npos) out.push_back(l);
        return out;
    }
};

nlohmann::json sprite(const char* name, const char* image, int order, float x = 0, float size = 2) {
    return {
        {"name", name}, {"position", {x, 0}}, {"sprite", {{"image", image}, {"size", {size, size}}, {"order", order}}}};
}

}  // namespace

TEST_F(Render, HigherOrderDrawsOverLowerAndEqualOrdersKeepSceneOrder) {
    struct Case {
        int redOrder, blueOrder;
        std::uint32_t expected;
    };
    // Both sprites sit at the origin at one size, so the centre pixel shows the one drawn last.
    // With orders 2 and 1 that is red; with 5 and 5 it is blue, which comes later in the scene.
    for (const Case& c : {Case{2, 1, kRed}, Case{1, 2, kBlue}, Case{5, 5, kBlue}, Case{-3, -3, kBlue}}) {
        SCOPED_TRACE(std::to_string(c.redOrder) + " vs " + std::to_string(c.blueOrder));
        auto w = fresh({sprite("Red", "red.svg", c.redOrder), sprite("Blue", "blue.svg", c.blueOrder)});
        renderer->draw(w->world);
        EXPECT_TRUE(looksLike(canvas->pixel(160, 90), c.expected));
    }
}

TEST_F(Render, ParticlesDrawAtTheirOwnOrder) {
    // The effect has order 60, so 10 puts the sprite beneath the blue particle and 70 puts it
    // above.
    for (int spriteOrder : {10, 70}) {
        SCOPED_TRACE(spriteOrder);
        auto w = fresh({sprite("Red", "red.svg", spriteOrder),
                        R"({"name": "Fx", "particles": {"image": "blue.svg", "burst": 3, "speed": 0, "lifetime": 5,
                     "sizeStart": 1, "sizeEnd": 1, "colorStart": "#FFFFFF", "colorEnd": "#FFFFFF", "order": 60}})"_json});
        auto& fx = *w->get("Fx").get<eng::ParticleEffect>();
        fx.play();
        fx.particles.push_back({});  // one particle at the origin, whatever the step would do
        renderer->draw(w->world);
        EXPECT_TRUE(looksLike(canvas->pixel(160, 90), spriteOrder < 60 ? kBlue : kRed));
    }
}

TEST_F(Render, CameraPlacesTheViewAndFillsItsBackground) {
    scene({sprite("Red", "red.svg", 0, 4, 2)});
    // The camera moves to the sprite's own x, which brings the sprite to the middle. Were the
    // camera's position ignored, the sprite would sit 112 pixels further right and both red checks
    // would find sky.
    t.get("Main Camera").setPosition({4, 0, 0});
    renderer->draw(t.world);
    EXPECT_TRUE(looksLike(canvas->pixel(10, 10), kSky));
    // One unit is 180 / 6.4 = 28.1 pixels: the sprite reaches one unit either side of the middle.
    EXPECT_TRUE(looksLike(canvas->pixel(160 + 26, 90), kRed));
    EXPECT_TRUE(looksLike(canvas->pixel(160 - 26, 90), kRed));
    EXPECT_TRUE(looksLike(canvas->pixel(160 + 31, 90), kSky));
}

TEST_F(Render, EveryFrameStartsFromTheBackgroundWhereNothingCoversIt) {
    // The view is 6.4 units high and about 11.4 wide, so a 12 by 7 wall covers it all. Moved to x
    // 6 it spans 0 to 12 and leaves x -5 bare.
    scene({R"({"name": "Wall", "sprite": {"image": "red.svg", "size": [12, 7]}})"_json});
    EXPECT_TRUE(looksLike(drawnAt(-5, 0), kRed));
    t.get("Wall").setPosition({6, 0, 0});  // now it covers only the right half
    EXPECT_TRUE(looksLike(drawnAt(-5, 0), kSky)) << "what the last frame left must not show";
    EXPECT_TRUE(looksLike(at(5, 0), kRed));
}

TEST_F(Render, HiddenSpritesDrawNothingAndCostNothing) {
    // Three ways to be hidden: a colour whose last byte, the alpha, is zero, a disabled sprite,
    // and an inactive object. The count of zero shows that their art was not even made.
    scene({R"({"name": "Ghost", "sprite": {"image": "red.svg", "size": [2, 2], "color": "#FF000000"}})"_json,
           R"({"name": "Off", "sprite": {"image": "blue.svg", "size": [2, 2], "enabled": false}})"_json,
           R"({"name": "Away", "active": false, "sprite": {"image": "white.svg", "size": [2, 2]}})"_json});
    EXPECT_TRUE(looksLike(drawnAt(0, 0), kSky));
    EXPECT_EQ(renderer->stats().rasterised, 0);
}

TEST_F(Render, TintAndAlphaColourTheImage) {
    scene(
        {R"({"name": "Leaf", "sprite": {"image": "white.svg", "size": [2, 2], "color": "#3DBE5A"}})"_json,
         R"({"name": "Glass", "position": [3, 0], "sprite": {"image": "white.svg", "size": [2, 2], "color": "#00000080"}})"_json});
    EXPECT_TRUE(looksLike(drawnAt(0, 0), 0x3DBE5AFF));
    // Alpha 0x80 is about a half, so black halves each channel of the sky: 0x8F, or 143, becomes
    // about 72, which is 0x48. In the same way 0xD3 becomes 0x6A and 0xFF becomes 0x80.
    EXPECT_TRUE(looksLike(at(3, 0), 0x486A80FF)) << "half-transparent black over the sky";
}

TEST_F(Render, ClipShowsOnlyItsPartOfTheSpriteInPlace) {
    struct Case {
        float width;
        std::uint32_t left, right;
    };
    // The clip holds x, y, width and height as fractions of the sprite. The bar spans -1 to 1, so
    // a width of 0.5 shows -1 to 0 where it was, leaving sky on the right, and a width of 0 draws
    // nothing.
    for (const Case& c : {Case{0, kSky, kSky}, Case{0.5f, kRed, kSky}, Case{1, kRed, kRed}}) {
        SCOPED_TRACE(c.width);
        auto w = fresh(
            {{{"name", "Bar"}, {"clipped", {{"image", "red.svg"}, {"size", {2, 2}}, {"clip", {0, 0, c.width, 1}}}}}});
        renderer->draw(w->world);
        EXPECT_TRUE(looksLike(canvas->pixel(160 - 14, 90), c.left));  // half a unit left of the middle
        EXPECT_TRUE(looksLike(canvas->pixel(160 + 14, 90), c.right));
    }
}

TEST_F(Render, NegativeScaleAndTurnsMirrorTheImage) {
    struct Case {
        const char* name;
        nlohmann::json scale;
        float turn;
        std::uint32_t left;
    };
    // The pixel read lies 20 pixels, about 0.7 units, left of the centre. A flip in y leaves red
    // there, while a flip in x or a half turn brings blue. After a quarter turn the 2 by 1 sprite
    // reaches only 14 pixels to each side, so sky shows.
    for (const Case& c :
         {Case{"plain", {1, 1}, 0, kRed}, Case{"mirrored", {-1, 1}, 0, kBlue}, Case{"upside down", {1, -1}, 0, kRed},
          Case{"half turn", {1, 1}, 180, kBlue}, Case{"quarter turn", {1, 1}, 90, kSky}}) {
        SCOPED_TRACE(c.name);
        auto w = fresh({{{"name", "Arrow"},
                         {"scale", c.scale},
                         {"rotation", c.turn},
                         {"sprite", {{"image", "halves.svg"}, {"size", {2, 1}}}}}});
        renderer->draw(w->world);
        EXPECT_TRUE(looksLike(canvas->pixel(160 - 20, 90), c.left));
    }
}

TEST_F(Render, TiledSpriteRepeatsAndScrollsItsImage) {
    struct Case {
        float offset;
        std::uint32_t first, second;  // middles of the first two half-units from the left edge
    };
    // The belt spans -2 to 2 in tiles of one unit, each half red and half blue. An offset of 0.5
    // swaps the halves, and 3.5 must look the same because whole tiles drop out.
    for (const Case& c : {Case{0, kRed, kBlue}, Case{0.5f, kBlue, kRed}, Case{3.5f, kBlue, kRed}}) {
        SCOPED_TRACE(c.offset);
        auto w = fresh(
            {{{"name", "Belt"},
              {"tiled", {{"image", "halves.svg"}, {"size", {4, 1}}, {"tile", {1, 1}}, {"offset", {c.offset, 0}}}}}});
        renderer->draw(w->world);
        eng::Vec2 a = w->world.worldToScreen({-1.75f, 0, 0}), b = w->world.worldToScreen({-1.25f, 0, 0}),
                  e = w->world.worldToScreen({1.75f, 0, 0});
        EXPECT_TRUE(looksLike(canvas->pixel(static_cast<int>(a.x), 90), c.first));
        EXPECT_TRUE(looksLike(canvas->pixel(static_cast<int>(b.x), 90), c.second));
        EXPECT_TRUE(looksLike(canvas->pixel(static_cast<int>(e.x), 90), c.second))
            << "the fourth copy matches the first";
        eng::Vec2 out = w->world.worldToScreen({-2.25f, 0, 0});
        EXPECT_TRUE(looksLike(canvas->pixel(static_cast<int>(out.x), 90), kSky)) << "nothing beyond the edge";
    }
}

TEST_F(Render, ScrolledPlainSpriteWrapsAround) {
    // The offset counts in parts of the image. At x -0.5 the sprite is a quarter of the way
    // across, and 0.25 + 0.5 = 0.75 falls in the blue half; at x 0.5 the sum of 1.25 wraps to
    // 0.25, in the red half.
    scene({R"({"name": "Sky", "sprite": {"image": "halves.svg", "size": [2, 1], "offset": [0.5, 0]}})"_json});
    EXPECT_TRUE(looksLike(drawnAt(-0.5f, 0), kBlue));
    EXPECT_TRUE(looksLike(at(0.5f, 0), kRed));
}

TEST_F(Render, ScreensFrom21By9To4By3AreFilledAndOnlyShapesBeyondGetBars) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> scene, bars;
    };
    // The points probe both sides of the limits. At 320 by 320 the scene may be 240 tall, so it
    // fills rows 40 to 279; at 500 by 180 it may be 420 wide, so it fills columns 40 to 459.
    const Case cases[] = {
        {320, 240, {{160, 1}, {160, 238}, {1, 120}}, {}},  // 4:3: all scene
        {420, 180, {{1, 90}, {418, 90}, {210, 1}}, {}},  // 21:9: all scene
        {320, 320, {{160, 160}, {160, 41}, {160, 278}}, {{160, 10}, {5, 315}, {319, 0}}},  // 1:1: 40 above and below
        {500, 180, {{250, 90}, {41, 90}}, {{10, 90}, {490, 90}}},  // 25:9: 40 left and right
    };
    for (const Case& c : cases) {
        use(c.w, c.h);
        scene({R"({"name": "Field", "sprite": {"image": "red.svg", "size": [30, 30]}})"_json});
        renderer->draw(t.world);
        for (auto [x, y] : c.scene)
            EXPECT_TRUE(looksLike(canvas->pixel(x, y), kRed)) << c.w << "x" << c.h << " at " << x << "," << y;
        for (auto [x, y] : c.bars)
            EXPECT_TRUE(looksLike(canvas->pixel(x, y), kBars)) << c.w << "x" << c.h << " at " << x << "," << y;
    }
}

TEST_F(Render, ArtWhollyOutsideTheViewWaitsUnseenButABackdropShows) {
    use(320, 240);  // the view is 320 x 180 from y 30; the scene shows 30 above and below it
    // Both objects reach up to y -3.5, below the view's edge at -3.2. They share one spot, and the
    // red one comes later in the scene, so it would cover the blue one if it were drawn.
    scene(
        {R"({"name": "Floor", "position": [0, -4], "sprite": {"image": "blue.svg", "size": [2, 1], "backdrop": true}})"_json,
         R"({"name": "Waiting", "position": [0, -4], "sprite": {"image": "red.svg", "size": [2, 1]}})"_json});
    renderer->draw(t.world);
    EXPECT_TRUE(looksLike(canvas->pixel(160, 236), kBlue)) << "only the backdrop is drawn below the view";
}

TEST_F(Render, EachImageIsRasterisedOncePerSize) {
    scene({sprite("A", "red.svg", 0, -3), sprite("B", "red.svg", 0, 3), sprite("C", "blue.svg", 0, 0, 1)});
    renderer->warm(t.world);
    int warmed = renderer->stats().rasterised;
    EXPECT_EQ(warmed, 2) << "two sprites of one image at one size share a texture";
    renderer->draw(t.world);
    renderer->draw(t.world);
    EXPECT_EQ(renderer->stats().rasterised, warmed);
    // Doubling the scale asks for blue.svg at a new size. Up to two more images are allowed for
    // that, and the second draw has to stay within the same bound.
    t.get("C").setLocalScale({2, 2, 1});
    renderer->draw(t.world);
    renderer->draw(t.world);
    EXPECT_LE(renderer->stats().rasterised, warmed + 2);
    renderer->invalidate();
    EXPECT_TRUE(looksLike(drawnAt(3, 0), kRed)) << "textures come back after a device reset";
}

TEST_F(Render, HiddenArtIsMadeAfterTheFirstFrameAndIsReadyWhenShown) {
    // The field fills the view at order 1; the panel is inactive and the faded sprite has alpha 0.
    // So one image is needed for the first frame and two can wait.
    nlohmann::json panel = sprite("Panel", "blue.svg", 5, 0, 3);
    panel["active"] = false;
    nlohmann::json faded = sprite("Faded", "white.svg", 6, 2, 1);
    faded["sprite"]["color"] = {1, 1, 1, 0};
    scene({sprite("Field", "red.svg", 1, 0, 30), panel, faded});
    eng::Object* shut = nullptr;  // inactive, so not found by name
    for (eng::Object* o : t.world.objects())
        if (o->name() == "Panel") shut = o;
    ASSERT_NE(shut, nullptr);
    renderer->warm(t.world);
    EXPECT_EQ(renderer->stats().rasterised, 1) << "only what the first frame shows, before it";
    renderer->finishWarming();
    EXPECT_EQ(renderer->stats().rasterised, 3) << "the hidden panel and the faded sprite, after it";
    EXPECT_TRUE(looksLike(drawnAt(0, 0), kRed));
    shut->setActive(true);
    EXPECT_TRUE(looksLike(drawnAt(0, 0), kBlue));
    EXPECT_EQ(renderer->stats().rasterised, 3) << "nothing made on the frame the panel opens";

    // Without waiting, the frames drawn meanwhile take what is ready as it comes.
    shut->setActive(false);
    // The new renderer starts with no textures and a count of zero, while the world and the
    // pointer to the panel stay valid. finishWarming() is not called this time, so the images have
    // to come in through draw().
    use(320, 180);
    renderer->warm(t.world);
    EXPECT_TRUE(looksLike(drawnAt(0, 0), kRed));
    // At most 400 frames, 5 milliseconds apart, so an image that never arrives fails the check
    // below instead of hanging the run.
    for (int i = 0; i < 400 && renderer->stats().rasterised < 3; ++i) {
        renderer->draw(t.world);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(renderer->stats().rasterised, 3);
    shut->setActive(true);
    EXPECT_TRUE(looksLike(drawnAt(0, 0), kBlue));
    EXPECT_EQ(renderer->stats().rasterised, 3);
}

TEST_F(Render, HiddenTextsAreMadeAFewAFrameAheadOfTheirPanel) {
    nlohmann::json words = nlohmann::json::array();
    // Eight lines, from y 1.4 down to -1.05, make nine texts together with the visible one. Being
    // red on a white field is what lets red() find them.
    for (int i = 0; i < 8; ++i)
        words.push_back({{"name", "Line" + std::to_string(i)},
                         {"position", {0, 1.4f - 0.35f * static_cast<float>(i)}},
                         {"text",
                          {{"text", "Line " + std::to_string(i) + " of what a grown-up reads"},
                           {"size", 0.3},
                           {"order", 6},
                           {"color", "#FF0000"}}}});
    scene({sprite("Field", "white.svg", 1, 0, 30),
           {{"name", "Panel"}, {"active", false}, {"children", words}},
           {{"name", "Shown"}, {"position", {0, -2.6}}, {"text", {{"text", "Hello"}, {"size", 0.3}}}}});
    eng::Object* panel = nullptr;  // inactive, so not found by name
    for (eng::Object* o : t.world.objects())
        if (o->name() == "Panel") panel = o;
    ASSERT_NE(panel, nullptr);
    renderer->warm(t.world);
    renderer->finishWarming();
    EXPECT_EQ(renderer->stats().textsRendered, 1) << "only the text shown, at the start";
    // finishWarming() left these texts alone, so it is drawing that makes them, and without any
    // sleep between the frames.
    for (int i = 0; i < 100 && renderer->stats().textsRendered < 9; ++i) renderer->draw(t.world);
    EXPECT_EQ(renderer->stats().textsRendered, 9) << "the hidden panel's texts, while the scene plays";
    // The tolerance of 60 takes in part of the smoothed letter edges. White is 255 away from red
    // in two channels, so the field does not count.
    auto red = [&] {
        int n = 0;
        for (int x = 0; x < canvas->width(); ++x)
            for (int y = 0; y < canvas->height(); ++y) n += sameColour(canvas->pixel(x, y), kRed, 60);
        return n;
    };
    EXPECT_EQ(red(), 0) << "made, not shown";
    panel->setActive(true);
    renderer->draw(t.world);
    renderer->draw(t.world);
    EXPECT_EQ(renderer->stats().textsRendered, 9) << "nothing made on the frame the panel opens";
    EXPECT_GT(red(), 100) << "and its texts show";
}

TEST_F(Render, MissingOrBrokenArtReportsOnceAndDrawsNothing) {
    // Two sprites name the same missing file, and warm() and three draws all meet it, yet two bad
    // files give two errors. Blue at the origin also shows that Lost, which lies above Fine, drew
    // nothing.
    scene({sprite("Lost", "nowhere.svg", 1), sprite("Lost2", "nowhere.svg", 1, 2), sprite("Bad", "broken.svg", 1, -2),
           sprite("Fine", "blue.svg", 0, 0, 6)});
    renderer->warm(t.world);
    for (int i = 0; i < 3; ++i) renderer->draw(t.world);
    auto errors = artErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("nowhere.svg"), std::string::npos);
    EXPECT_NE(errors[1].find("broken.svg"), std::string::npos);
    EXPECT_TRUE(looksLike(at(0, 0), kBlue)) << "the rest of the scene still draws";
}

TEST_F(Render, TextDrawsInItsColourOnTheAlignedSide) {
    struct Case {
        const char* align;
        bool leftOfObject, rightOfObject;
    };
    // The object sits at column 160: left-aligned text starts there and runs right, right-aligned
    // text ends there, and centred text reaches both ways.
    for (const Case& c : {Case{"left", false, true}, Case{"center", true, true}, Case{"right", true, false}}) {
        SCOPED_TRACE(c.align);
        auto w = fresh({{{"name", "Label"},
                         {"text", {{"text", "HHHH"}, {"size", 0.8}, {"color", "#FF0000"}, {"align", c.align}}}}},
                       R"({"background": "#FFFFFF"})");
        renderer->draw(w->world);
        // Columns 158 to 161 belong to neither range, so a letter edge smoothed across the middle
        // is not counted.
        auto redIn = [&](int x0, int x1) {
            int n = 0;
            for (int x = x0; x < x1; ++x)
                for (int y = 70; y < 110; ++y) n += sameColour(canvas->pixel(x, y), kRed, 60);
            return n;
        };
        EXPECT_EQ(redIn(100, 158) > 20, c.leftOfObject);
        EXPECT_EQ(redIn(162, 220) > 20, c.rightOfObject);
    }
}

TEST_F(Render, CanvasWritesAPng) {
    scene({sprite("Red", "red.svg", 0)});
    renderer->draw(t.world);
    fs::path file = root / "shot.png";
    std::string error;
    ASSERT_TRUE(canvas->savePng(file, &error)) << error;
    EXPECT_GT(fs::file_size(file), 100u);
    EXPECT_FALSE(canvas->savePng(root / "no" / "such" / "dir.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Render, AModalPanelDimsTheWholeScreenBehindItAtAnyShape) {
    // The sky mixed 40 % with the dark ink, and white the same way.
    auto dim = [](std::uint32_t c) {
        std::uint32_t out = 0xFF;
        const int ink[3] = {0x2E, 0x2A, 0x24};
        // The channels sit at shifts 24, 16 and 8. For the sky's red, 143 * 0.6 + 46 * 0.4 = 104.2
        // rounds to 104. The bars have the ink's own colour, so dim(kBars) gives kBars back.
        for (int i = 0; i < 3; ++i) {
            int ch = static_cast<int>((c >> (24 - 8 * i)) & 0xFF);
            out |= static_cast<std::uint32_t>(std::lround(ch * 0.6 + ink[i] * 0.4)) << (24 - 8 * i);
        }
        return out;
    };
    struct Case {
        int w, h;
        bool shown;
        std::uint32_t left, top;  // what the edges show undimmed: the scene drawn beyond the view, or a bar
    };
    // The scene is drawn beyond 16:9 up to 21:9 wide and 4:3 tall; bars only past those.
    for (const Case& c :
         {Case{320, 180, true, kSky, kSky}, Case{320, 240, true, kSky, kSky}, Case{400, 180, true, kSky, kSky},
          Case{480, 180, true, kBars, kSky}, Case{320, 300, true, kSky, kBars}, Case{320, 180, false, kSky, kSky}}) {
        // At 180 high the scene may be 420 wide, so 400 has no bars and 480 leaves 30 pixels at
        // each side. At 320 wide it may be 240 tall, so 300 leaves 30 at the top and bottom.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.shown ? "" : " hidden"));
        use(c.w, c.h);
        // The orders put the dimming between the two sprites: Behind at 5 lies under the modal's
        // 10 and is darkened, Board at 11 lies over it and stays red. In the case with shown off,
        // Board still draws.
        auto w = fresh({sprite("Behind", "white.svg", 5, -4, 1),
                        {{"name", "Panel"},
                         {"modal", {{"order", 10}, {"shown", c.shown}}},
                         {"children", {sprite("Board", "red.svg", 11, 0, 1)}}}});
        renderer->draw(w->world);
        eng::Vec2 behind = w->world.worldToScreen({-4, 0, 0});
        EXPECT_TRUE(looksLike(canvas->pixel(static_cast<int>(behind.x), static_cast<int>(behind.y)),
                              c.shown ? dim(kWhite) : kWhite));
        EXPECT_TRUE(looksLike(canvas->pixel(1, c.h / 2), c.shown ? dim(c.left) : c.left)) << "the left edge";
        EXPECT_TRUE(looksLike(canvas->pixel(c.w / 2, 1), c.shown ? dim(c.top) : c.top)) << "the top edge";
        EXPECT_TRUE(looksLike(canvas->pixel(c.w / 2, c.h / 2), kRed)) << "the panel itself is not dimmed";
    }
}
