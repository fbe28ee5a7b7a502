// On a GPU (here Mesa's GL on an Xvfb of the test's own) the painter sends the copies of one
// texture in a row as one call of triangles, each copy only its image's outline, and samples
// copies at the raster size on whole pixels nearest. What shows must be what SDL's own copy of
// every call gives: upright, stretched, turned, mirrored, tinted, off the edge, in long runs.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/placement.h"
#include "tests/support/xvfb.h"

namespace {

/// Keeps Mesa's driver (loaded by the GL renderer) in memory to the end of the process. It keeps
/// a few blocks of its own to the end; once unloaded, the leak checker of the sanitizer build
/// still finds them but can no longer tell whose they are, nor read the driver's pointers to them.
void keepGLDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

constexpr int kW = 160, kH = 120;

/// A star-like picture with clear corners and soft edges: colours change pixel by pixel, so a
/// copy that lands a pixel off, or an outline that cuts into the picture, shows.
SDL_Surface* starPicture(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    const float c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            const float edge = c * (0.62f + 0.36f * std::cos(5 * a));  // five points
            const float alpha = std::clamp(edge - r, 0.0f, 1.0f);
            const auto A = static_cast<std::uint32_t>(alpha * 255);
            static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                A << 24 | static_cast<std::uint32_t>(x * 7 & 0xFF) << 16 |
                static_cast<std::uint32_t>(y * 5 & 0xFF) << 8 | static_cast<std::uint32_t>((x ^ y) * 3 & 0xFF);
        }
    return s;
}

struct Copy {
    float x, y, sx, sy, angle;  // the placement's origin, scales and turn
    eng::Color tint;
    eng::Piece piece;
    int image;  // which of the two pictures
};

eng::Placement placementOf(const Copy& c) {
    eng::Placement p;
    p.origin = {c.x, c.y};
    const float r = c.angle * eng::kDegToRad;
    p.angle = c.angle;
    p.sx = c.sx, p.sy = c.sy;
    p.m[0] = std::cos(r) * c.sx, p.m[1] = std::sin(r) * c.sx, p.m[2] = std::sin(r) * c.sy, p.m[3] = -std::cos(r) * c.sy;
    return p;
}

std::vector<std::uint32_t> readBack(SDL_Renderer* r) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
    return px;
}

/// Pixels where any channel differs by more than `slack` (the GPU's sums for one copy's two
/// triangles and for an outline's fan may round a step apart), and the first of them.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int slack, std::string& first) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF);
            if (std::abs(d) <= slack) continue;
            if (n++ == 0) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "at %zu,%zu: %08X in one call, %08X call by call", i % kW, i / kW, a[i],
                              b[i]);
                first = buf;
            }
            break;
        }
    return n;
}

TEST(RenderGpuCopies, CopiesSentAsOneCallOfOutlinesAreWhatSDLsOwnCopyOfEachGives) {
    test::Xvfb server;
    ASSERT_FALSE(server.display().empty()) << "no Xvfb could be started (tools/install-deps.sh installs xvfb)";
    test::ScopedEnv display("DISPLAY", server.display()), driver("SDL_VIDEODRIVER", "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("gpu", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    int gl = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl") gl = i;
    }
    ASSERT_GE(gl, 0) << "SDL has no OpenGL renderer";
    // SDL queues its calls, as it does where it picks the renderer itself: the sampling set for
    // one run of copies must not reach the calls queued before it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* r = SDL_CreateRenderer(window, gl, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    keepGLDriverLoaded();
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(r, target), 0) << SDL_GetError();

    // Two pictures, each with its outline found as the art cache finds it.
    std::vector<eng::TextureView> views;
    for (int size : {24, 31}) {
        SDL_Surface* s = starPicture(size);
        eng::TextureView v{SDL_CreateTextureFromSurface(r, s), eng::nextTextureSerial(), size, size, false, {}, {}};
        v.outline = eng::findOutline(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch);
        ASSERT_FALSE(v.outline.empty()) << "the picture's clear corners are left out";
        SDL_SetTextureBlendMode(v.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        views.push_back(v);
    }
    const eng::Piece whole{-0.5f, 0.5f, -0.5f, 0.5f, 0, 1, 0, 1};
    auto at = [](int size) { return static_cast<float>(size); };  // one local unit: the picture's size
    struct Case {
        const char* what;
        std::vector<Copy> copies;
    };
    std::vector<Case> cases = {
        {"at its size on whole pixels", {{40, 30, at(24), at(24), 0, {}, whole, 0}}},
        {"at its size between pixels", {{40.5f, 30.25f, at(24), at(24), 0, {}, whole, 0}}},
        {"stretched", {{60, 50, 2.3f * 24, 1.6f * 24, 0, {}, whole, 0}}},
        {"turned", {{60, 50, at(31), at(31), 33, {}, whole, 1}}},
        {"mirrored", {{50, 60, -at(31), at(31), 0, {}, whole, 1}}},
        {"turned, stretched and upside down", {{70, 60, 1.5f * 31, -1.2f * 31, -120, {}, whole, 1}}},
        {"tinted half clear", {{50, 40, at(24), at(24), 0, {1, 0.5f, 0.25f, 0.5f}, whole, 0}}},
        {"half off the corner", {{4, 3, 2 * 31.0f, 2 * 31.0f, 10, {}, whole, 1}}},
        {"a part of the picture", {{80, 60, 3 * 24.0f, 3 * 24.0f, 0, {}, {-0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0, 1}, 0}}},
    };
    // Long runs of one picture, overlapping, with a run of the other in between.
    Case runs{"runs of copies, overlapping", {}};
    for (int i = 0; i < 60; ++i) {
        const int img = i / 20 == 1 ? 1 : 0;
        const float size = at(img ? 31 : 24);
        runs.copies.push_back({static_cast<float>(10 + i * 37 % 140),
                               static_cast<float>(10 + i * 53 % 100),
                               i % 3 == 2 ? size * 1.25f : size,
                               i % 3 == 2 ? size * 1.25f : size,
                               i % 4 == 3 ? 15.0f * static_cast<float>(i % 7) : 0,
                               {1, 1, 1, i % 5 == 4 ? 0.6f : 1},
                               whole,
                               img});
    }
    cases.push_back(runs);

    eng::Painter batched(r), every(r);
    batched.setLayered(false);  // each frame here starts from a cleared target
    every.setLayered(false);
    every.setGeometry(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> shown[2];
        for (int k = 0; k < 2; ++k) {
            eng::Painter& p = k == 0 ? batched : every;
            SDL_SetRenderDrawColor(r, 0x33, 0x66, 0x99, 0xFF);
            SDL_RenderClear(r);
            p.beginFrame();
            for (const Copy& copy : c.copies) p.draw(placementOf(copy), views[copy.image], copy.piece, copy.tint);
            p.endFrame();
            shown[k] = readBack(r);
        }
        std::string first;
        EXPECT_EQ(differing(shown[0], shown[1], 2, first), 0) << first;
        EXPECT_NE(shown[1], std::vector<std::uint32_t>(shown[1].size(), 0xFF336699u)) << "nothing was drawn";
    }
    for (auto& v : views) SDL_DestroyTexture(v.texture);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
