// Every panel's words and buttons stand inside its board, at the letter sizes of a small 16:9
// phone (640x360), a 4:3 tablet (1024x768) and a 20:9 phone (2400x1080): the font's letters are
// rounded to whole pixels, so the same text is wider in world units on a small screen.
//
// A board is a sprite of the shared panel art; what stands on it are the texts and buttons beside
// it under the same panel object. They must keep inside its inner trim (the cream area inside the
// light inner line); a button's label must keep inside its button. A piece whose centre lies
// outside the trim sits on the frame on purpose (a close button on the board's corner).

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/button.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/text_cache.h"
#include "tests/support/test_world.h"

namespace {

constexpr const char* kBoardArt = "shared/panel.svg";
// Inside the inner trim line of the panel art (800x500, the line 4 wide about x 32..768, y 26..446
// from the top), and a little room more, so nothing touches the line.
constexpr float kTrimLeft = 34.0f / 800, kTrimRight = 766.0f / 800, kTrimTop = 28.0f / 500, kTrimBottom = 444.0f / 500;
constexpr float kRoom = 0.04f;  // world units
// Text pixel sizes follow the safe area's height: 360, 576 and 1080 pixels for 6.4 units.
constexpr float kPixelsPerUnit[] = {360 / 6.4f, 576 / 6.4f, 1080 / 6.4f};
constexpr float kSlack = 0.01f;  // world units: rounding of the measured text

struct Box {
    float left, bottom, right, top;
    bool within(const Box& o) const {
        return left >= o.left - kSlack && right <= o.right + kSlack && bottom >= o.bottom - kSlack &&
               top <= o.top + kSlack;
    }
    bool holdsPoint(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

std::string describe(const Box& b) {
    std::ostringstream out;
    out.precision(3);
    out << "x " << b.left << ".." << b.right << ", y " << b.bottom << ".." << b.top;
    return out.str();
}

/// The world box of a local rectangle of an object (axis-aligned: panels are not turned).
Box worldBox(const eng::Object& o, float x0, float x1, float y0, float y1) {
    eng::Affine m = o.localToWorld();
    eng::Vec3 a = m.apply({x0, y0, 0}), b = m.apply({x1, y1, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box spriteBox(const eng::Object& o, const eng::Sprite& s) {
    float x0 = -s.pivot.x * s.size.x, y0 = -s.pivot.y * s.size.y;
    return worldBox(o, x0, x0 + s.size.x, y0, y0 + s.size.y);
}

/// The inner trim of a board.
Box trimOf(const eng::Object& o, const eng::Sprite& s) {
    float x0 = -s.pivot.x * s.size.x, top = (1 - s.pivot.y) * s.size.y;
    return worldBox(o, x0 + kTrimLeft * s.size.x + kRoom, x0 + kTrimRight * s.size.x - kRoom,
                    top - kTrimBottom * s.size.y + kRoom, top - kTrimTop * s.size.y - kRoom);
}

/// The inked part of a rendered text, as shares of its image (x from the left, y from the top):
/// the image holds the font's whole line height, blank above and below the letters.
struct Ink {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
Ink inkOf(eng::OffscreenCanvas& canvas, const eng::TextCache::Image& img) {
    SDL_Renderer* r = canvas.renderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_Rect dst{0, 0, img.width, img.height};
    SDL_RenderCopy(r, img.texture, nullptr, &dst);
    int left = img.width, right = -1, top = img.height, bottom = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if ((canvas.pixel(x, y) & 0xFF) > 64)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    if (right < 0) return {};
    auto w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    return {static_cast<float>(left) / w, static_cast<float>(right + 1) / w, static_cast<float>(top) / h,
            static_cast<float>(bottom + 1) / h};
}

/// Where a text's letters land at `pxPerUnit`, the block laid out as the renderer lays it out.
Box textBox(const eng::Object& o, const eng::Text& t, eng::TextCache& texts, eng::OffscreenCanvas& canvas,
            float pxPerUnit) {
    float scale = std::fabs(o.localToWorld().m[4]);
    int px = std::max(1, static_cast<int>(std::lround(t.size * scale * pxPerUnit)));
    const eng::TextCache::Image* img =
        texts.exact({t.text, t.align, t.bold, t.wrap > 0 ? t.wrap / t.size : 0, t.color}, px);
    if (!img) return worldBox(o, 0, 0, 0, 0);
    float unitsPerPx = t.size / static_cast<float>(img->pixelSize);
    float w = static_cast<float>(img->width) * unitsPerPx, h = static_cast<float>(img->height) * unitsPerPx;
    float half = t.wrap > 0 ? t.wrap / 2 : 0;
    float x0 = t.align == "left" ? -half : t.align == "right" ? half - w : -w / 2;
    Ink ink = inkOf(canvas, *img);
    return worldBox(o, x0 + ink.x0 * w, x0 + ink.x1 * w, h / 2 - ink.y1 * h, h / 2 - ink.y0 * h);
}

const eng::Sprite* boardSprite(const eng::Object& o) {
    auto* s = o.get<eng::Sprite>();
    return s && s->file() == kBoardArt && s->size.x > 0 && s->size.y > 0 ? s : nullptr;
}

class PanelFit : public ::testing::TestWithParam<std::string> {};

TEST_P(PanelFit, EveryTextAndButtonOfAPanelStaysInsideItsBoardAtEveryScreenSize) {
    const std::string& scene = GetParam();
    test::TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    t.world.loadSceneNow(scene);
    eng::OffscreenCanvas canvas(2600, 1400);  // room for the largest text image, to find its letters
    eng::TextCache texts(canvas.renderer(),
                         std::filesystem::path(OLIVE_BINARY).parent_path() / "fonts" / "Andika-Regular.ttf", nullptr);

    int boards = 0, checked = 0;
    for (eng::Object* board : t.world.objects()) {
        const eng::Sprite* boardArt = boardSprite(*board);
        if (!boardArt || !board->parent()) continue;
        ++boards;
        const Box trim = trimOf(*board, *boardArt);
        for (eng::ObjectId id : board->parent()->children()) {
            eng::Object* piece = t.world.get(id);
            if (!piece || piece == board) continue;
            for (float k : kPixelsPerUnit) {
                if (auto* text = piece->get<eng::Text>(); text && !text->text.empty()) {
                    Box b = textBox(*piece, *text, texts, canvas, k);
                    ++checked;
                    EXPECT_TRUE(b.within(trim))
                        << scene << ": " << piece->name() << " \"" << text->text.substr(0, 30) << "\" at " << k * 6.4f
                        << " px high: " << describe(b) << ", outside " << board->name() << "'s trim " << describe(trim);
                }
                auto* sprite = piece->get<eng::Sprite>();
                if (!sprite || !piece->behaviour<eng::Button>() || sprite->size.x <= 0) continue;
                Box b = spriteBox(*piece, *sprite);
                float cx = (b.left + b.right) / 2, cy = (b.bottom + b.top) / 2;
                if (!trim.holdsPoint(cx, cy)) continue;  // sits on the frame on purpose
                ++checked;
                EXPECT_TRUE(b.within(trim)) << scene << ": " << piece->name() << " " << describe(b) << " runs over "
                                            << board->name() << "'s trim " << describe(trim);
                // The button's own label keeps inside the button.
                for (eng::ObjectId labelId : piece->children()) {
                    eng::Object* label = t.world.get(labelId);
                    auto* text = label ? label->get<eng::Text>() : nullptr;
                    if (!text || text->text.empty()) continue;
                    Box l = textBox(*label, *text, texts, canvas, k);
                    ++checked;
                    EXPECT_TRUE(l.within(b))
                        << scene << ": " << label->name() << " \"" << text->text << "\" at " << k * 6.4f
                        << " px high: " << describe(l) << ", outside its button " << describe(b);
                }
            }
        }
    }
    EXPECT_GT(boards, 0) << scene << " has no panel board";
    RecordProperty("boards", boards);
    RecordProperty("checked", checked);
}

// The scenes that hold panels: the title's grown-ups' panels, the break screen and its gate, the
// rate-us box and its gate where a scene ends with it.
INSTANTIATE_TEST_SUITE_P(Scenes, PanelFit, ::testing::Values("mainmenu", "break", "separatleaves", "final"),
                         [](const auto& p) { return p.param; });

}  // namespace
