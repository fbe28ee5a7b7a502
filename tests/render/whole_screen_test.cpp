// Every scene is a whole picture at every screen shape it is made for. Played by its shipped
// walkthrough, each scene is drawn at 16:9, 20:9, 21:9 and 4:3 every couple of seconds and all
// through each camera move, and in no frame
//
//   - does the camera's plain background show: the frame is drawn twice, over two loud
//     background colours, and any pixel that differs between the two is the background seen
//     through (a gap in the art, scenery ending short of the window's edge in a pan);
//   - does a hard seam cross a margin: a straight line of sharp colour change running from the
//     window's edge along much of a side margin (or across a top or bottom margin) where the
//     16:9 frames of the scene have no line as long near that edge at any moment (a block of
//     other art, art ending in a hard edge).
//
// Small frames keep it quick: every shape has the same 216 px high safe area, so the art is
// made at one set of sizes. OLIVE_WHOLE_SCREEN_SHOTS=DIR keeps every frame that fails as PNG.
//
// And wherever the camera rests, at every shape, every thing the child can touch and every
// sprite the scene marks `"whole": true` (the machines) that stands still lies wholly inside
// the window, clear of its edges, or wholly outside it: never cut by the window's edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/walkthrough.h"
#include "engine/core/components.h"
#include "engine/render/scene_renderer.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/scene_run.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"16:9", 384, 216}, {"20:9", 480, 216}, {"21:9", 504, 216}, {"4:3", 384, 288}};
constexpr int kSafeWidth = 384, kSafeHeight = 216;

constexpr float kEvery = 2.0f;  // seconds of game time between frames looked at
constexpr float kEveryInPan = 0.3f;  // ... while the camera moves
constexpr int kSharp = 56;  // a change of colour this large in some channel over a pixel is hard
constexpr float kSeamShare = 0.25f;  // a hard line this much of the margin's length long is a seam
constexpr float kSeamOver16x9 = 0.1f;  // ... and this much longer than any near that edge of the 16:9 frames

const eng::Color kFirst{1, 0, 1, 1}, kSecond{0, 1, 0, 1};

/// A frame read back as 0xRRGGBBAA pixels.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

int channelGap(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {8, 16, 24}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

/// One shape's canvas and renderer, warmed at each scene start as the game does.
struct Screen {
    Shape shape;
    eng::OffscreenCanvas canvas;
    eng::SceneRenderer renderer;
    Screen(const Shape& s, const std::filesystem::path& font)
        : shape(s),
          canvas(s.width, s.height),
          renderer(canvas.renderer(), OLIVE_SOURCE_DIR "/scenes/art", font, nullptr) {
        renderer.setLayer(false);  // each frame is drawn twice over different backgrounds
    }
    int marginX() const { return (shape.width - kSafeWidth) / 2; }
    int marginY() const { return (shape.height - kSafeHeight) / 2; }

    Frame draw(eng::World& world, eng::Camera& camera, const eng::Color& background) {
        camera.background = background;
        renderer.draw(world);
        Frame f{shape.width, shape.height, {}};
        f.px.reserve(static_cast<std::size_t>(f.width) * f.height);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) f.px.push_back(canvas.pixel(x, y));
        return f;
    }
};

/// Whether the pixel across a line between (x, y) and its neighbour one step along (dx, dy)
/// changes hard: over one pixel, or over two (an outline's smoothed edge).
bool hardAt(const Frame& f, int x, int y, int dx, int dy) {
    std::uint32_t a = f.at(x, y), b = f.at(x + dx, y + dy);
    if (channelGap(a, b) >= kSharp) return true;
    int x2 = x + 2 * dx, y2 = y + 2 * dy;
    return x2 < f.width && y2 < f.height && channelGap(a, f.at(x2, y2)) >= kSharp;
}

/// The longest straight hard line between pixel column x and x+1 (vertical) or row y and y+1
/// (horizontal) that starts at one end of `from..to` (the window's edge), gaps of a pixel or two
/// bridged, as a share of `to - from`. Where art ends in the margin its edge runs on to the
/// window's edge; a building or a machine standing there has an edge that stops short of it.
float lineShare(const Frame& f, bool vertical, int at, int from, int to) {
    auto hard = [&](int i) { return vertical ? hardAt(f, at, i, 1, 0) : hardAt(f, i, at, 0, 1); };
    auto run = [&](int start, int step) {
        int length = 0, gap = 0;
        for (int i = start; i >= from && i < to; i += step) {
            if (hard(i)) length += 1 + gap, gap = 0;
            else if (++gap > 2) break;
        }
        return length;
    };
    return static_cast<float>(std::max(run(from, 1), run(to - 1, -1))) / static_cast<float>(to - from);
}

/// The longest lines of a 16:9 frame near each of its edges:
/// vertical ones near the left and the right, horizontal ones near the top and the bottom (in
/// its outer eighth on that side, about a margin wide). The outermost pixels are left out: art
/// that ends in an outline at the view's edge shows it there.
struct EdgeLines {
    float left = 0, right = 0, top = 0, bottom = 0;
};
EdgeLines longestLines(const Frame& f) {
    EdgeLines e;
    for (int x = 2; x + 3 < f.width; ++x) {
        float share = lineShare(f, true, x, 0, f.height);
        if (x < f.width / 8) e.left = std::max(e.left, share);
        if (x >= f.width - f.width / 8) e.right = std::max(e.right, share);
    }
    for (int y = 2; y + 3 < f.height; ++y) {
        float share = lineShare(f, false, y, 0, f.width);
        if (y < f.height / 8) e.top = std::max(e.top, share);
        if (y >= f.height - f.height / 8) e.bottom = std::max(e.bottom, share);
    }
    return e;
}

/// How many pixels of a frame show the background (they differ between the two drawings),
/// and the first of them.
std::string backgroundShown(const Frame& a, const Frame& b) {
    int shown = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (channelGap(a.at(x, y), b.at(x, y)) > 24 && shown++ == 0) firstX = x, firstY = y;
    if (shown == 0) return {};
    std::ostringstream out;
    out << "the background shows at " << shown << " pixels, first at " << firstX << "," << firstY;
    return out.str();
}

/// A hard line in a margin: which edge's margin, how long, where.
struct Seam {
    enum Side { Left, Right, Top, Bottom } side;
    float share;
    int at;
};

/// The longest hard line of each margin of a frame (the join with the view included): between
/// columns of the side margins, between rows of the top and bottom ones.
std::vector<Seam> seamsOf(const Screen& s, const Frame& a) {
    std::vector<Seam> found;
    auto longest = [&](Seam::Side side, int lo, int hi) {
        bool vertical = side == Seam::Left || side == Seam::Right;
        Seam best{side, 0, lo};
        for (int at = lo; at < hi; ++at)
            if (float share = lineShare(a, vertical, at, 0, vertical ? a.height : a.width); share > best.share)
                best.share = share, best.at = at;
        if (best.share >= kSeamShare) found.push_back(best);
    };
    int mx = s.marginX(), my = s.marginY();
    if (mx > 0) {
        longest(Seam::Left, 0, mx);
        longest(Seam::Right, a.width - mx - 1, a.width - 1);
    }
    if (my > 0) {
        longest(Seam::Top, 0, my);
        longest(Seam::Bottom, a.height - my - 1, a.height - 1);
    }
    return found;
}

float along(const EdgeLines& e, Seam::Side side) {
    return side == Seam::Left ? e.left : side == Seam::Right ? e.right : side == Seam::Top ? e.top : e.bottom;
}

class WholeScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeScreen, EveryShapeShowsAWholePictureAtEveryMomentAndThroughEveryPan) {
    const std::string& scene = GetParam();
    test::TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    t.world.loadSceneNow(scene);
    // The walkthrough as shipped: the title's privacy notice and advertising choice are answered
    // on screen, so their panels are looked at too.
    app::WalkthroughPlayer player(app::loadWalkthrough(test::walkthroughOf(scene)), scene);
    const auto font = std::filesystem::path(OLIVE_BINARY).parent_path() / "fonts" / "Andika-Regular.ttf";
    std::vector<std::unique_ptr<Screen>> screens;
    for (const Shape& s : kShapes) screens.push_back(std::make_unique<Screen>(s, font));
    const char* keep = std::getenv("OLIVE_WHOLE_SCREEN_SHOTS");

    for (auto& s : screens) s->renderer.warm(t.world), s->renderer.finishWarming();
    float last = -kEvery;
    int looked = 0, pans = 0;
    eng::Vec3 cameraBefore = t.world.mainCamera()->position();
    std::vector<std::string> faults;
    std::vector<std::pair<std::string, Seam>> candidates;  // judged once every 16:9 frame is seen
    float sceneLines[4] = {0, 0, 0, 0};  // the longest line near each edge of any 16:9 frame
    for (int frames = 0; frames < 60 * 150 && t.world.sceneName() == scene; ++frames) {
        ASSERT_TRUE(player.step(t.world, 1.0f / 60)) << player.failure();
        t.frame();
        if (t.world.sceneName() != scene) break;
        eng::Object* cam = t.world.mainCamera();
        ASSERT_NE(cam, nullptr) << scene << " has no main camera";
        auto* camera = cam->get<eng::Camera>();
        ASSERT_NE(camera, nullptr) << scene << ": its main camera has no camera";
        bool panning = cam->position().x != cameraBefore.x || cam->position().y != cameraBefore.y;
        cameraBefore = cam->position();
        float now = static_cast<float>(t.world.time());
        if (now - last < (panning ? kEveryInPan : kEvery)) continue;
        last = now;
        ++looked, pans += panning;
        eng::Color own = camera->background;
        std::vector<Frame> first, second;
        for (auto& s : screens) {
            // Once first, so that every sprite is drawn at the size it has now in both (a size
            // that changed since the last draw is taken from a nearby raster for a frame).
            s->draw(t.world, *camera, kFirst);
            first.push_back(s->draw(t.world, *camera, kFirst));
            second.push_back(s->draw(t.world, *camera, kSecond));
        }
        camera->background = own;
        EdgeLines lines16x9 = longestLines(first[0]);
        for (auto side : {Seam::Left, Seam::Right, Seam::Top, Seam::Bottom})
            sceneLines[side] = std::max(sceneLines[side], along(lines16x9, side));
        for (std::size_t i = 0; i < screens.size(); ++i) {
            std::ostringstream at;
            at << scene << " at " << now << " s" << (panning ? " (camera moving)" : "") << ", "
               << screens[i]->shape.name << ": ";
            std::string shown = backgroundShown(first[i], second[i]);
            if (!shown.empty()) faults.push_back(at.str() + shown);
            std::vector<Seam> seams = seamsOf(*screens[i], first[i]);
            for (const Seam& seam : seams) candidates.push_back({at.str(), seam});
            if (keep && (!shown.empty() || !seams.empty())) {
                std::ostringstream file;
                file << keep << "/" << scene << "_" << static_cast<int>(now * 100) << "_" << screens[i]->shape.width
                     << "x" << screens[i]->shape.height << ".png";
                screens[i]->draw(t.world, *camera, own);
                screens[i]->canvas.savePng(file.str());
            }
        }
    }
    // A line is a seam where no 16:9 frame of the scene, at any moment, has one as long near
    // the same edge: a machine's edge that stands in a margin now and in the view later is not.
    for (const auto& [where, seam] : candidates) {
        float own = sceneLines[seam.side];
        if (seam.share <= own + kSeamOver16x9) continue;
        bool vertical = seam.side == Seam::Left || seam.side == Seam::Right;
        std::ostringstream f;
        f << where << "a hard " << (vertical ? "vertical" : "horizontal") << " seam "
          << static_cast<int>(seam.share * 100) << "% long at " << (vertical ? "x " : "y ") << seam.at << "|"
          << seam.at + 1 << " (the 16:9 frames' longest near that edge: " << static_cast<int>(own * 100) << "%)";
        faults.push_back(f.str());
    }
    EXPECT_GE(looked, 3) << scene << ": the walkthrough ended early";
    for (const std::string& f : faults) ADD_FAILURE() << f;
    RecordProperty("frames", looked);
    RecordProperty("panning", pans);
}

/// The world rectangle an object's sprite covers.
struct Box {
    float left, bottom, right, top;
    bool operator==(const Box& o) const {
        return left == o.left && bottom == o.bottom && right == o.right && top == o.top;
    }
};
Box spriteBox(const eng::Object& o, const eng::Sprite& s) {
    eng::Affine m = o.localToWorld();
    float x0 = -s.pivot.x * s.size.x, y0 = -s.pivot.y * s.size.y;
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {x0, x0 + s.size.x})
        for (float y : {y0, y0 + s.size.y}) {
            eng::Vec3 p = m.apply({x, y, 0});
            b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
            b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
        }
    return b;
}

/// Whether `o` is `held` or rides on it.
bool onHeld(const eng::Object* o, const eng::Object* held) {
    for (; o && held; o = o->parent())
        if (o == held) return true;
    return false;
}

/// The sprite of a thing that must be seen whole, when it shows now: one the child can touch
/// (an enabled collider) or one the scene marks whole. Scenery, flat or hidden sprites are not,
/// nor what the child holds (it stands where the finger puts it).
const eng::Sprite* seenWhole(const eng::Object& o, const eng::Object* held) {
    auto* s = o.get<eng::Sprite>();
    if (!s || !o.activeInHierarchy() || !s->enabled || s->color.a <= 0.01f || s->extend) return nullptr;
    auto* c = o.get<eng::Collider>();
    if (!s->whole && !(c && c->enabled)) return nullptr;
    if (onHeld(&o, held)) return nullptr;
    // Overlays kept across scenes (a test advertisement) sit against the window's own edges.
    const eng::Object* root = &o;
    while (root->parent()) root = root->parent();
    if (root->keepAcrossLoads()) return nullptr;
    if (s->size.x <= 0 || s->size.y <= 0) return nullptr;
    eng::Vec3 scale = o.localToWorld().applyLinear({1, 1, 0});
    if (std::fabs(scale.x) < 1e-3f || std::fabs(scale.y) < 1e-3f) return nullptr;
    return s;
}

constexpr float kClear = 0.05f;  // world units a thing inside the window keeps from its edges
constexpr float kReach = 0.01f;  // ... and that art must reach into the view to be drawn
constexpr float kRest = 0.25f;  // seconds the camera and the thing stay put to be at rest

class WholeAtRest : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeAtRest, EveryTouchableOrMarkedThingIsWholeInsideTheWindowOrWhollyOutsideAtEveryCameraRest) {
    const std::string& scene = GetParam();
    test::TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    t.world.loadSceneNow(scene);
    app::WalkthroughPlayer player(app::loadWalkthrough(test::walkthroughOf(scene)), scene);
    struct Seen {
        Box box;
        float since;
    };
    std::map<const eng::Object*, Seen> things;  // where each thing stands and since when
    std::set<std::string> reported;
    std::vector<std::string> faults;
    eng::Vec3 cameraAt = t.world.mainCamera()->position();
    float cameraSince = 0;
    int rests = 0, marked = 0;  // camera rests; looks at marked sprites at rest
    bool resting = false;
    int markedInScene = 0;
    for (eng::Object* o : t.world.objects())
        if (auto* s = o->get<eng::Sprite>(); s && s->whole) ++markedInScene;
    for (int frames = 0; frames < 60 * 150 && t.world.sceneName() == scene; ++frames) {
        ASSERT_TRUE(player.step(t.world, 1.0f / 60)) << player.failure();
        t.frame();
        if (t.world.sceneName() != scene) break;
        float now = static_cast<float>(t.world.time());
        eng::Vec3 cam = t.world.mainCamera()->position();
        if (cam.x != cameraAt.x || cam.y != cameraAt.y) cameraAt = cam, cameraSince = now;
        bool rest = now - cameraSince >= kRest;
        rests += rest && !resting;
        resting = rest;
        float half = t.world.viewHalfHeight();
        float unitsPerPx = 2 * half / static_cast<float>(kSafeHeight);
        for (eng::Object* o : t.world.objects()) {
            const eng::Sprite* s = seenWhole(*o, t.world.pressed());
            if (!s) {
                things.erase(o);
                continue;
            }
            Box b = spriteBox(*o, *s);
            // A cover as big as the view (a panel's board, the loading panel) is no thing.
            if (b.right - b.left > 1.01f * static_cast<float>(kSafeWidth) * unitsPerPx ||
                b.top - b.bottom > 2.02f * half)
                continue;
            auto [at, fresh] = things.emplace(o, Seen{b, now});
            if (!fresh && !(at->second.box == b)) at->second = Seen{b, now};
            if (!rest || now - at->second.since < kRest) continue;
            marked += s->whole;
            // Art that does not reach into the view is not drawn at all (it waits off it), but
            // for scenery (a backdrop); a machine must not stand where the window shows the
            // scene, though, or the margin shows a hole where it belongs.
            float vw = static_cast<float>(kSafeWidth) / 2 * unitsPerPx;
            bool drawn = s->backdrop || (b.right > cam.x - vw + kReach && b.left < cam.x + vw - kReach &&
                                         b.top > cam.y - half + kReach && b.bottom < cam.y + half - kReach);
            if (!drawn && !s->whole) continue;
            for (const Shape& shape : kShapes) {
                float hw = static_cast<float>(shape.width) / 2 * unitsPerPx,
                      hh = static_cast<float>(shape.height) / 2 * unitsPerPx;
                float l = cam.x - hw, r = cam.x + hw, bo = cam.y - hh, to = cam.y + hh;
                bool outside = b.right <= l || b.left >= r || b.top <= bo || b.bottom >= to;
                bool inside =
                    b.left >= l + kClear && b.right <= r - kClear && b.bottom >= bo + kClear && b.top <= to - kClear;
                if (inside || outside) continue;
                std::string key = o->name() + " " + shape.name;
                if (!reported.insert(key).second) continue;
                std::ostringstream f;
                f << scene << " at " << now << " s, camera at rest at x " << cam.x << ", " << shape.name << ": "
                  << o->name() << (s->whole ? " (marked whole)" : " (touchable)") << " spans x " << b.left << ".."
                  << b.right << ", y " << b.bottom << ".." << b.top
                  << (drawn ? ", cut by the window (x " : ", not drawn off the view, in the window's margin (x ") << l
                  << ".." << r << ", y " << bo << ".." << to << ", " << kClear << " clear of the edges inside)";
                faults.push_back(f.str());
            }
        }
    }
    EXPECT_GE(rests, 1) << scene << ": the camera never rested";
    if (markedInScene > 0) {
        EXPECT_GT(marked, 0) << scene << ": no sprite marked whole was ever looked at at rest";
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
    RecordProperty("rests", rests);
    RecordProperty("marked", marked);
}

std::vector<std::string> scenesToLookAt() {
    std::vector<std::string> all = e2e::loop();
    all.push_back("break");
    return all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, WholeScreen, ::testing::ValuesIn(scenesToLookAt()),
                         [](const auto& p) { return p.param; });
INSTANTIATE_TEST_SUITE_P(Scenes, WholeAtRest, ::testing::ValuesIn(scenesToLookAt()),
                         [](const auto& p) { return p.param; });

}  // namespace
