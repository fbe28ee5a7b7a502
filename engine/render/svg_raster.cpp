/*
 * Turns SVG text into an ARGB surface in slices. step() drives a state machine in State whose
 * phase runs from parsing through filling the shapes, dividing out alpha, colouring empty edge
 * pixels and converting to SDL's format. Where the work stands (phase, shape, pass, edges, row) is
 * kept in State rather than in locals, so a call that runs out of time returns false and the next
 * one resumes at the same row. A caller repeats step() until it returns true, then calls take()
 * and, if that gives nullptr, reads error().
 */
#include "engine/render/svg_raster.h"

#include <SDL.h>
// The C library's own declarations first, so SDL_image's renames below touch only nanosvg.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <vector>

// nanosvg as SDL_image 2.6.3 builds it (IMG_svg.c): SDL's C runtime in place of the C
// library's, so every sum is the one the loader made.
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include "engine/render/nanosvg/nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "engine/render/nanosvg/nanosvgrast.h"
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

#undef free
#undef malloc
#undef memcpy
#undef memset
#undef qsort
#undef realloc
#undef sscanf
#undef strchr
#undef strcmp
#undef strncmp
#undef strncpy
#undef strlen
#undef strstr
#undef strtol
#undef strtoll
#undef acosf
#undef atan2f
#undef cosf
#undef ceilf
#undef fabs
#undef fabsf
#undef floorf
#undef fmodf
#undef pow
#undef sinf
#undef sqrt
#undef sqrtf
#undef tanf
#undef roundf

namespace eng {

// nsvgRasterize, cut into steps: the same calls in the same order, with the loop over each
// shape's rows (nsvg__rasterizeSortedEdges) able to stop after any row and go on later.
struct SvgRaster::State {
    enum class Phase { Parse, Shapes, Unpremultiply, Defringe, Convert, Done };
    std::string text;
    int asked;
    Phase phase = Phase::Parse;
    std::string error;
    NSVGimage* image = nullptr;
    NSVGrasterizer* r = nullptr;
    float scale = 1;
    int w = 0, h = 0, stride = 0;
    std::vector<unsigned char> pixels;  // RGBA, as nanosvg writes them
    SDL_Surface* out = nullptr;
    int y = 0;  // the next row of the current piece of work
    // The shape being filled: its pass (0 fill, 1 stroke) and where its rows stand.
    NSVGshape* shape = nullptr;
    int pass = 0;
    // True while the rasterizer holds the current pass's edges. A resumed step() then goes
    // straight on with the rows instead of flattening the shape again and starting at row 0.
    bool edgesReady = false;
    // Edges crossing the current sample line, sorted by x. The nodes belong to r's pool, so the
    // list is void after nsvg__resetPool.
    NSVGactiveEdge* active = nullptr;
    int edge = 0;
    NSVGcachedPaint cache{};
    char fillRule = NSVG_FILLRULE_NONZERO;

    // Also covers work abandoned halfway. Pointers are set to null wherever they are released or
    // handed over, so nothing is freed twice; the bitmap r refers to is pixels' own memory.
    ~State() {
        if (image) nsvgDelete(image);
        if (r) nsvgDeleteRasterizer(r);
        if (out) SDL_FreeSurface(out);
    }
    void fail(std::string why) {
        error = std::move(why);
        phase = Phase::Done;
        pixels = {};
        if (out) SDL_FreeSurface(out);
        out = nullptr;
    }
    bool parse();
    void nextShape();
    bool prepareEdges();
    template <typename Due>
    bool fillRows(Due&& due);
};

bool SvgRaster::State::parse() {
    // The loader reads the file into a buffer of its own with a closing zero, and parses that.
    image = nsvgParse(text.data(), "px", 96.0f);
    text = {};
    if (!image || image->width <= 0.0f || image->height <= 0.0f) {
        fail("rasterising failed: Couldn't parse SVG image");
        return false;
    }
    r = nsvgCreateRasterizer();
    if (!r) {
        fail("rasterising failed: Couldn't create SVG rasterizer");
        return false;
    }
    // The width alone sets the scale, keeping the proportions: a 200 by 100 picture asked for 300
    // wide gets scale 1.5 and becomes 300 by 150. The float product can land just above the wanted
    // width, and rounding up then adds a column, which step() cuts off when it makes the surface.
    scale = asked > 0 ? static_cast<float>(asked) / image->width : 1.0f;
    w = static_cast<int>(SDL_ceilf(image->width * scale));
    h = static_cast<int>(SDL_ceilf(image->height * scale));
    if (w <= 0 || h <= 0) {
        fail("rasterising failed: no pixels");
        return false;
    }
    stride = w * 4;
    // Starts transparent, since shapes are blended over what is already there. The rasterizer
    // keeps a bare pointer to this memory, so the vector must not be resized until the shapes are
    // filled.
    pixels.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
    r->bitmap = pixels.data();
    r->width = w;
    r->height = h;
    r->stride = stride;
    if (w > r->cscanline) {
        r->cscanline = w;
        r->scanline = static_cast<unsigned char*>(SDL_realloc(r->scanline, static_cast<std::size_t>(w)));
        if (!r->scanline) {
            fail("rasterising failed: out of memory");
            return false;
        }
    }
    shape = image->shapes;
    pass = 0;
    phase = Phase::Shapes;
    return true;
}

// Each shape is visited twice, fill then stroke, so the stroke lands on top; after the last shape
// the pointer is null and step() leaves the phase. Clearing edgesReady makes step() prepare
// afresh, otherwise the next pass would reuse these edges.
void SvgRaster::State::nextShape() {
    edgesReady = false;
    if (pass == 0) {
        pass = 1;
        return;
    }
    pass = 0;
    shape = shape->next;
}

/// One pass's edges: flattened, moved, sorted, and its paint; false when this pass draws nothing.
bool SvgRaster::State::prepareEdges() {
    if (!(shape->flags & NSVG_FLAGS_VISIBLE)) return false;
    if (pass == 0 && shape->fill.type == NSVG_PAINT_NONE) return false;
    if (pass == 1 && !(shape->stroke.type != NSVG_PAINT_NONE && (shape->strokeWidth * scale) > 0.01f)) return false;
    // The pool takes back all nodes of the last pass at once. The free list points into that same
    // memory, so it must be emptied too, or one node could be handed out twice.
    nsvg__resetPool(r);
    r->freelist = nullptr;
    r->nedges = 0;
    if (pass == 0) nsvg__flattenShape(r, shape, scale);
    else nsvg__flattenShapeStroke(r, shape, scale);
    const float tx = 0, ty = 0;
    // Heights go into sample-line units while x stays in pixels: with 5 sub-samples, an edge from
    // y 2 to 3 runs from 10 to 15.
    for (int i = 0; i < r->nedges; i++) {
        NSVGedge* e = &r->edges[i];
        e->x0 = tx + e->x0;
        e->y0 = (ty + e->y0) * NSVG__SUBSAMPLES;
        e->x1 = tx + e->x1;
        e->y1 = (ty + e->y1) * NSVG__SUBSAMPLES;
    }
    // Sorted by upper end, which lets fillRows() stop looking at the first edge that starts below
    // its sample line.
    if (r->nedges != 0) SDL_qsort(r->edges, static_cast<std::size_t>(r->nedges), sizeof(NSVGedge), nsvg__cmpEdge);
    if (pass == 0) {
        nsvg__initPaint(&cache, &shape->fill, shape->opacity);
        fillRule = shape->fillRule;
    } else {
        nsvg__initPaint(&cache, &shape->stroke, shape->opacity);
        // A stroke's outline can overlap itself, and under the even-odd rule the overlaps would
        // become holes.
        fillRule = NSVG_FILLRULE_NONZERO;
    }
    active = nullptr;
    edge = 0;
    y = 0;
    edgesReady = true;
    return true;
}

/// nsvg__rasterizeSortedEdges from row `y` on, until the last row or `due()`; true at the end.
template <typename Due>
bool SvgRaster::State::fillRows(Due&& due) {
    // The share of coverage one sample line may add, so a row's lines cannot overflow the byte:
    // with 5 sub-samples it is 51, and 5 times 51 is 255.
    const int maxWeight = (255 / NSVG__SUBSAMPLES);
    const float tx = 0, ty = 0;
    while (y < r->height) {
        SDL_memset(r->scanline, 0, static_cast<std::size_t>(r->width));
        int xmin = r->width;
        int xmax = 0;
        for (int s = 0; s < NSVG__SUBSAMPLES; ++s) {
            float scany = static_cast<float>(y * NSVG__SUBSAMPLES + s) + 0.5f;
            NSVGactiveEdge** step = &active;
            while (*step) {
                NSVGactiveEdge* z = *step;
                if (z->ey <= scany) {
                    *step = z->next;
                    nsvg__freeActive(r, z);
                } else {
                    z->x += z->dx;
                    step = &((*step)->next);
                }
            }
            // Moved edges may have crossed, so neighbours are swapped until a pass changes
            // nothing. The filling below works through the edges from left to right and needs that
            // order.
            for (;;) {
                int changed = 0;
                step = &active;
                while (*step && (*step)->next) {
                    if ((*step)->x > (*step)->next->x) {
                        NSVGactiveEdge* t = *step;
                        NSVGactiveEdge* q = t->next;
                        t->next = q->next;
                        q->next = t;
                        *step = q;
                        changed = 1;
                    }
                    step = &(*step)->next;
                }
                if (!changed) break;
            }
            while (edge < r->nedges && r->edges[edge].y0 <= scany) {
                // An edge that starts and ends between two sample lines crosses neither and is
                // passed over: from 3.1 to 3.4 it is gone before the line at 3.5.
                if (r->edges[edge].y1 > scany) {
                    NSVGactiveEdge* z = nsvg__addActive(r, &r->edges[edge], scany);
                    if (z == nullptr) break;
                    if (active == nullptr) {
                        active = z;
                    } else if (z->x < active->x) {
                        z->next = active;
                        active = z;
                    } else {
                        NSVGactiveEdge* p = active;
                        while (p->next && p->next->x < z->x) p = p->next;
                        z->next = p->next;
                        p->next = z;
                    }
                }
                edge++;
            }
            if (active != nullptr)
                nsvg__fillActiveEdges(r->scanline, r->width, active, maxWeight, &xmin, &xmax, fillRule);
        }
        if (xmin < 0) xmin = 0;
        if (xmax > r->width - 1) xmax = r->width - 1;
        if (xmin <= xmax)
            nsvg__scanlineSolid(&r->bitmap[y * r->stride] + xmin * 4, xmax - xmin + 1, &r->scanline[xmin], xmin, y, tx,
                                ty, scale, &cache);
        // The row is counted before the time is asked, so a stop here resumes at the next row;
        // between rows nothing but State needs to survive. After the last row the question is
        // skipped and the pass ends.
        if (++y < r->height && due(r->width)) return false;
    }
    return true;
}

SvgRaster::SvgRaster(std::string text, int width) : m(std::make_unique<State>()) {
    m->text = std::move(text);
    m->asked = width;
}

SvgRaster::~SvgRaster() = default;

bool SvgRaster::done() const { return m->phase == State::Phase::Done; }

const std::string& SvgRaster::error() const { return m->error; }

// Nullptr while work remains, after a failure and on a second call: the exchange passes ownership
// out and leaves nothing for the destructor to free.
SDL_Surface* SvgRaster::take() {
    if (!done()) return nullptr;
    return std::exchange(m->out, nullptr);
}

bool SvgRaster::step(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Asked after a piece of work (so every call gets on), whether the time is up; the clock
    // is read every few thousand pixels' worth of rows, not every row.
    bool worked = false;
    long sinceLook = 0;
    auto late = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count() > budgetMs; };
    // Counts the pixels of finished rows: at 1000 pixels a row the clock is read after the 17th,
    // when the sum of 17000 passes 16384. A budget of zero or less never stops the work.
    auto due = [&](long pixels) {
        worked = true;
        if (budgetMs <= 0 || (sinceLook += pixels) < 16384) return false;
        sinceLook = 0;
        return late();
    };
    // For the moments before an indivisible piece. It needs some work done in this call, so even a
    // tiny budget makes progress.
    auto over = [&] { return budgetMs > 0 && worked && late(); };
    State& s = *m;
    using P = State::Phase;
    if (s.phase == P::Parse) {
        if (!s.parse()) return true;
        worked = true;
    }
    while (s.phase == P::Shapes) {
        if (!s.shape) {
            s.phase = P::Unpremultiply;
            s.y = 0;
            break;
        }
        if (!s.edgesReady) {
            if (over()) return false;
            if (!s.prepareEdges()) {
                s.nextShape();
                continue;
            }
            worked = true;
        }
        if (!s.fillRows(due)) return false;
        s.nextShape();
    }
    // nsvg__unpremultiplyAlpha, in rows: every row unpremultiplied before any is defringed,
    // since defringing reads the rows above and below.
    const int w = s.w, h = s.h, stride = s.stride;
    bool up = over();  // the time is up: the rest waits for the next call
    unsigned char* image = s.pixels.data();
    for (; s.phase == P::Unpremultiply && s.y < h;) {
        if (up) return false;
        unsigned char* row = &image[s.y * stride];
        for (int x = 0; x < w; x++) {
            int r = row[0], g = row[1], b = row[2], a = row[3];
            // nanosvg stores colours multiplied by alpha; dividing restores them: red 128 at alpha
            // 128 becomes 255. Empty pixels are left alone, which also avoids dividing by zero.
            if (a != 0) {
                row[0] = static_cast<unsigned char>(r * 255 / a);
                row[1] = static_cast<unsigned char>(g * 255 / a);
                row[2] = static_cast<unsigned char>(b * 255 / a);
            }
            row += 4;
        }
        ++s.y;
        up = due(w);
    }
    // y starts over but up is kept, so a stop asked for on the last row takes effect before the
    // next phase's first.
    if (s.phase == P::Unpremultiply) s.phase = P::Defringe, s.y = 0;
    // A pixel left empty takes its filled neighbours' colour (what smoothing sees at an edge).
    // It changes only empty pixels and reads only filled ones, so rows may go in any order.
    for (; s.phase == P::Defringe && s.y < h;) {
        if (up) return false;
        const int y = s.y;
        unsigned char* row = &image[y * stride];
        for (int x = 0; x < w; x++) {
            int r = 0, g = 0, b = 0, a = row[3], n = 0;
            if (a == 0) {
                if (x - 1 > 0 && row[-1] != 0) {
                    r += row[-4];
                    g += row[-3];
                    b += row[-2];
                    n++;
                }
                if (x + 1 < w && row[7] != 0) {
                    r += row[4];
                    g += row[5];
                    b += row[6];
                    n++;
                }
                if (y - 1 > 0 && row[-stride + 3] != 0) {
                    r += row[-stride];
                    g += row[-stride + 1];
                    b += row[-stride + 2];
                    n++;
                }
                if (y + 1 < h && row[stride + 3] != 0) {
                    r += row[stride];
                    g += row[stride + 1];
                    b += row[stride + 2];
                    n++;
                }
                // The average of the filled neighbours: reds of 200 and 100 give 150. Alpha stays
                // 0, so the pixel itself remains invisible.
                if (n > 0) {
                    row[0] = static_cast<unsigned char>(r / n);
                    row[1] = static_cast<unsigned char>(g / n);
                    row[2] = static_cast<unsigned char>(b / n);
                }
            }
            row += 4;
        }
        ++s.y;
        up = due(w);
    }
    if (s.phase == P::Defringe) {
        s.phase = P::Convert, s.y = 0;
        // Drops the extra column from rounding: 154 asked and 155 computed gives a surface 154
        // wide. Other widths are kept as computed.
        const int outW = s.asked > 0 && w == s.asked + 1 ? s.asked : w;
        s.out = SDL_CreateRGBSurfaceWithFormat(0, outW, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s.out) {
            s.fail(std::string("no surface: ") + SDL_GetError());
            return true;
        }
    }
    // RGBA bytes to ARGB words, what SDL's renderers draw from fastest.
    for (; s.phase == P::Convert && s.y < h;) {
        if (up) return false;
        const unsigned char* from = &image[s.y * stride];
        // SDL may pad a surface's rows, so the target moves by pitch while the source moves by
        // stride.
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.out->pixels) + s.y * s.out->pitch);
        for (int x = 0; x < s.out->w; ++x, from += 4)
            to[x] = Uint32{from[3]} << 24 | Uint32{from[0]} << 16 | Uint32{from[1]} << 8 | Uint32{from[2]};
        ++s.y;
        up = due(w);
    }
    // The working memory goes as soon as the picture is made, since the object may live on; the
    // pointers are cleared for the destructor.
    if (s.phase == P::Convert) {
        s.phase = P::Done;
        s.pixels = {};
        if (s.image) nsvgDelete(s.image);
        s.image = nullptr;
        if (s.r) nsvgDeleteRasterizer(s.r);
        s.r = nullptr;
    }
    return true;
}

SDL_Surface* SvgRaster::rasterise(std::string text, int width, std::string& error) {
    SvgRaster raster(std::move(text), width);
    raster.step(0);
    SDL_Surface* out = raster.take();
    if (!out) error = raster.error();
    return out;
}

}  // namespace eng
