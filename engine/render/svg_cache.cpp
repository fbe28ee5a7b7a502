#include "engine/render/svg_cache.h"

#include <SDL.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/data_file.h"
#include "engine/core/trace.h"
#include "engine/render/art_check.h"
#include "engine/render/art_disk_cache.h"
#include "engine/render/svg_raster.h"

namespace eng {

namespace {

/// Widths that a changing size snaps to: eight steps per doubling keep the stretch small.
int snappedWidth(int width) {
    float w = 8;
    while (w < static_cast<float>(width)) w *= 1.0905077f;  // 2^(1/8)
    return std::min(kMaxRasterSide, static_cast<int>(std::ceil(w)));
}

/// What drawing an image needs to know of its pixels: whether it is opaque, else its patches.
/// Pixels all but opaque are made opaque first: the rasteriser's coverage of a shape that
/// reaches the image's edge comes out a few steps short of full; nobody sees 2% of the
/// background through it, but it would make a solid image be blended, at several times the
/// cost of a copy. Touches only the surface, so it runs on the threads that made it.
using Shape = TextureView;  // its `opaque` and `patches`
Shape shapeOf(SDL_Surface* s) {
    constexpr Uint32 kNearly = 250;
    Shape shape;
    shape.opaque = true;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) >= kNearly) row[x] |= 0xFF000000u;
            else shape.opaque = false;
        }
    }
    if (!shape.opaque) shape.patches = findPatches(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch);
    if (!shape.opaque && shape.patches.empty())
        shape.outline = findOutline(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch);
    return shape;
}

/// Runs `work(i)` for every `i` below `count`, on up to `threads` threads (this one among them).
template <typename Work>
void inParallel(std::size_t count, int threads, Work&& work) {
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i; (i = next++) < count;) work(i);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(threads, static_cast<int>(count)); ++i) helpers.emplace_back(loop);
    loop();
    for (auto& h : helpers) h.join();
}

/// Cores this process may run on (a container or `taskset` may allow fewer than the machine has).
int usableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page without cross-origin isolation has no threads
#endif
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

/// The width the loader can be asked for: the loader keeps the file's shape, so a tall
/// image is limited by its height.
int rasterWidth(const SvgCache::Art& a, int width, int maxSide) {
    float aspect = a.width / a.height;
    if (static_cast<float>(width) / aspect > static_cast<float>(maxSide))
        width = std::max(1, static_cast<int>(static_cast<float>(maxSide) * aspect));
    width = std::min(width, maxSide);
    if (static_cast<float>(width) * (static_cast<float>(width) / aspect) > static_cast<float>(kMaxRasterPixels))
        width = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(kMaxRasterPixels) * aspect)));
    return width;
}

/// SVG text rasterised `width` wide as ARGB, or nullptr with the reason in `error`. Touches
/// nothing shared, so several may run at once.
/// (ARGB is what SDL's renderers draw from fastest: the software one blends it twice as fast.)
SDL_Surface* loadSurface(const std::string& text, int width, std::string& error) {
    return SvgRaster::rasterise(text, width, error);
}

}  // namespace

SvgCache::SvgCache(SDL_Renderer* renderer, std::filesystem::path artDir, const Trace* trace)
    : m_renderer(renderer), m_artDir(std::move(artDir)), m_trace(trace) {}

struct SvgCache::Later {
    struct Job {
        std::string file;
        int key, width;
        const Art* art;
    };
    struct Done {
        std::string file;
        int key;
        SDL_Surface* surface;
        std::string error;
        bool fromDisk;
        Shape shape{};
        bool shaped = false;
    };
    std::vector<Job> jobs;
    std::mutex lock;
    std::vector<Done> done;
    std::atomic<bool> stop{false}, finished{false};
    std::thread worker;
    std::size_t next = 0;  // the next job, where no thread works through them (the browser)

    /// Makes one image, from the disk cache or the loader, and hands it over.
    void run(const Job& j, ArtDiskCache* disk) {
        Done d{j.file, j.key, disk ? disk->load(j.art->digest, j.width) : nullptr, {}, false};
        d.fromDisk = d.surface != nullptr;
        if (!d.surface) {
            d.surface = loadSurface(j.art->bytes, j.width, d.error);
            if (d.surface && disk) disk->store(j.art->digest, j.width, d.surface);
        }
        if (d.surface) d.shape = shapeOf(d.surface), d.shaped = true;
        std::lock_guard<std::mutex> hold(lock);
        done.push_back(std::move(d));
    }
    /// Without threads: the next job on this thread for about `budgetMs` (0: all of it), to
    /// go on at the next call; sets `finished` after the last. Its shape is found with its texture.
    std::unique_ptr<SvgRaster> raster;
    void runNext(double budgetMs) {
        if (next < jobs.size()) {
            const Job& j = jobs[next];
            if (!raster) raster = std::make_unique<SvgRaster>(j.art->bytes, j.width);
            if (raster->step(budgetMs)) {
                Done d{j.file, j.key, raster->take(), raster->error(), false};
                raster.reset();
                ++next;
                std::lock_guard<std::mutex> hold(lock);
                done.push_back(std::move(d));
            }
        }
        if (next == jobs.size()) finished = true;
    }
};

SvgCache::~SvgCache() {
    stopBackground();
    dropTextures();
}

std::uint64_t SvgCache::beginScene() {
    m_soon.clear();
    m_sceneArt.clear();
    stopLater();
    stopBackground();
    return ++m_frame;
}

void SvgCache::prepareLater(const std::vector<std::pair<std::string, int>>& wanted) {
    stopLater();
    auto later = std::make_unique<Later>();
    for (const auto& [file, w] : wanted) {
        const Art* a = art(file);
        int key = std::min(w, kMaxRasterSide);
        if (!a || key < 1) continue;
        if (auto it = m_images.find(file); it != m_images.end() && it->second.count(key)) continue;
        if (std::none_of(later->jobs.begin(), later->jobs.end(),
                         [&, &file = file](const Later::Job& j) { return j.file == file && j.key == key; }))
            later->jobs.push_back({file, key, rasterWidth(*a, key, m_maxSide), a});
    }
    if (later->jobs.empty()) return;
#ifndef __EMSCRIPTEN__
    Later* l = later.get();
    ArtDiskCache* disk = m_disk;
    l->worker = std::thread([l, disk] {
        for (const Later::Job& j : l->jobs) {
            if (l->stop) break;
            l->run(j, disk);
        }
        l->finished = true;
    });
#endif  // in the browser (no threads) takeLater makes one image a frame
    m_later = std::move(later);
}

void SvgCache::takeLater(double budgetMs) {
    if (!m_later) return;
#ifdef __EMSCRIPTEN__
    m_later->runNext(budgetMs);
#endif
    std::vector<Later::Done> done;
    bool finished = m_later->finished;  // read before the list: nothing is added after it is set
    {
        std::lock_guard<std::mutex> hold(m_later->lock);
        done.swap(m_later->done);
    }
    auto takeOne = [this](Later::Done& d) {
        if (!d.surface) {
            ++m_rasterised;
            if (m_art[d.file].usable) fail(d.file, d.error);
            m_art[d.file].usable = false;
            return;
        }
        auto& sizes = m_images[d.file];
        if (auto it = sizes.find(d.key); it == sizes.end()) {
            ++(d.fromDisk ? m_fromDisk : m_rasterised);
            upload(sizes[d.key], d.surface, d.file, d.shaped ? &d.shape : nullptr);
        }
        SDL_FreeSurface(d.surface);
    };
    // Textures for a few milliseconds a frame: what is left waits for the next frame.
    const auto start = std::chrono::steady_clock::now();
    std::size_t taken = 0;
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (; taken < done.size() && (budgetMs <= 0 || taken == 0 || spent() <= budgetMs); ++taken) takeOne(done[taken]);
    if (taken < done.size()) {
        std::lock_guard<std::mutex> hold(m_later->lock);
        m_later->done.insert(m_later->done.begin(),
                             std::make_move_iterator(done.begin() + static_cast<std::ptrdiff_t>(taken)),
                             std::make_move_iterator(done.end()));
        return;
    }
    if (finished) {
        if (m_later->worker.joinable()) m_later->worker.join();
        m_later.reset();
    }
}

void SvgCache::finishLater() {
    if (!m_later) return;
    while (m_later->next < m_later->jobs.size() && !m_later->worker.joinable()) m_later->runNext(0);
    if (m_later->worker.joinable()) m_later->worker.join();
    m_later->finished = true;
    m_later->worker = std::thread();
    takeLater(0);
}

void SvgCache::stopLater() {
    if (!m_later) return;
    m_later->stop = true;
    if (m_later->worker.joinable()) m_later->worker.join();
    for (Later::Done& d : m_later->done)
        if (d.surface) SDL_FreeSurface(d.surface);
    m_later.reset();
}

void SvgCache::fail(const std::string& file, const std::string& why) {
    if (m_trace) m_trace->error("art file " + file + " cannot be drawn: " + why);
}

namespace {
constexpr char kShapeMark = '\x1e';
constexpr float kShapeSteps = 1000;
}  // namespace

std::string SvgCache::reshaped(const std::string& file, float aspect) {
    return file + kShapeMark + std::to_string(std::lround(aspect * kShapeSteps));
}

const SvgCache::Art* SvgCache::art(const std::string& file) {
    auto it = m_art.find(file);
    if (it == m_art.end()) {
        Art a;
        std::optional<std::string> bytes;
        if (std::size_t mark = file.find(kShapeMark); mark != std::string::npos) {
            const Art* base = art(file.substr(0, mark));
            float aspect = static_cast<float>(std::atol(file.c_str() + mark + 1)) / kShapeSteps;
            if (base) bytes = svgReshaped(base->bytes, base->root, aspect);
        } else {
            bytes = readDataFile(m_artDir / file);
            if (!bytes) fail(file, "missing or unreadable");
            else bytes = svgForLoader(std::move(*bytes));
        }
        if (bytes) {
            a.bytes = std::move(*bytes);
            a.root = svgRoot(a.bytes);
            a.width = a.root.width;
            a.height = a.root.height;
            a.usable = a.width > 0 && a.height > 0;
            a.digest = ArtDiskCache::digest(a.bytes);
            if (!a.usable) fail(file, "not an SVG image with a size");
            else if (std::string cut = svgMarkupFault(a.bytes); !cut.empty())
                fail(file, "only partly drawn, it does not parse to its end: " + cut);
        }
        it = m_art.emplace(file, std::move(a)).first;
    }
    return it->second.usable ? &it->second : nullptr;
}

const SvgCache::Image* SvgCache::use(Entry& e) {
    e.lastUsed = m_frame;
    return e.image.texture ? &e.image : nullptr;
}

const SvgCache::Image* SvgCache::exact(const std::string& file, int width) {
    const Art* a = art(file);
    if (!a || width < 1) return nullptr;
    width = std::min(width, kMaxRasterSide);
    auto& sizes = m_images[file];
    if (auto it = sizes.find(width); it != sizes.end()) return use(it->second);
    if (const Image* standIn = soon(file, *a, width)) return standIn;
    // A big image asked for on the spot (a panel that shows for the first time, or one the
    // budget dropped) is cut into bands over the cores, as a scene's first images are: on one
    // thread it would hold the frame for a tenth of a second or more.
    if (static_cast<float>(width) * static_cast<float>(width) * a->height / a->width >=
        4.0f * static_cast<float>(m_bandArea)) {
        prepare({{file, width}});
        if (auto it = sizes.find(width); it != sizes.end()) return use(it->second);
    }
    return rasterise(file, *a, width);
}

const SvgCache::Image* SvgCache::soon(const std::string& file, const Art& a, int width) {
    if (!m_soonOn) return nullptr;
    auto& sizes = m_images[file];
    // The size made nearest to the one wanted stands in, stretched, for the frames it takes.
    Entry* standIn = nullptr;
    for (auto& [w, e] : sizes)
        if (e.image.texture && (!standIn || std::abs(w - width) < std::abs(standIn->image.width - width))) standIn = &e;
    const int made = rasterWidth(a, width, m_maxSide);
    const long pixels =
        static_cast<long>(made) * static_cast<long>(std::ceil(static_cast<float>(made) * a.height / a.width));
    if (!standIn) {
        if (pixels <= kSoonAtOnce) return nullptr;  // small enough to make on the spot
        // Nothing of it yet: a quarter of the size now (a sixteenth of the work), sharp soon.
        int quarter = std::max(1, width / 4);
        if (auto it = sizes.find(quarter); it != sizes.end()) standIn = &it->second;
        else rasterise(file, a, quarter), standIn = &m_images[file][quarter];
        if (!standIn->image.texture) return nullptr;
    }
    if (std::none_of(m_soon.begin(), m_soon.end(), [&](const Soon& q) { return q.file == file && q.key == width; }))
        m_soon.push_back({file, width, std::make_unique<SvgRaster>(a.bytes, made)});
    return use(*standIn);
}

void SvgCache::PartUpload::Free::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void SvgCache::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

bool SvgCache::uploadInSteps(Entry& e, SDL_Surface* argb, const std::string& file, TextureView* known, PartUpload& u,
                             double budgetMs) {
    constexpr long kWhole = 256 * 256;  // pixels uploaded in one piece all the same
    constexpr int kRows = 32;
    if (!m_soonOn || budgetMs <= 0 || long{argb->w} * argb->h <= kWhole) {
        upload(e, argb, file, known);
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    auto late = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() > budgetMs;
    };
    if (!u.shaped) {
        u.shape = known ? std::move(*known) : shapeOf(argb);
        u.shaped = true;
        if (late()) return false;
    }
    if (!u.texture) {
        u.texture.reset(
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h));
        if (!u.texture) {
            upload(e, argb, file, &u.shape);
            return true;
        }
    }
    while (u.row < argb->h) {
        SDL_Rect rows{0, u.row, argb->w, std::min(kRows, argb->h - u.row)};
        SDL_UpdateTexture(u.texture.get(), &rows, static_cast<Uint8*>(argb->pixels) + u.row * argb->pitch, argb->pitch);
        u.row += rows.h;
        if (u.row < argb->h && late()) return false;
    }
    e.image.opaque = u.shape.opaque;
    e.image.patches = std::move(u.shape.patches);
    e.image.texture = u.texture.release();
    e.image.serial = nextTextureSerial();
    e.image.width = argb->w;
    e.image.height = argb->h;
    SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.image.texture, SDL_ScaleModeLinear);
    m_bytes += static_cast<std::size_t>(e.image.width) * static_cast<std::size_t>(e.image.height) * 4;
    use(e);
    return true;
}

void SvgCache::takeSoon(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    while (!m_soon.empty() && spent() < budgetMs) {
        Soon& q = m_soon.front();
        if (!q.made) {
            if (!q.raster->step(budgetMs - spent())) return;
            q.made.reset(q.raster->take());
            ++m_rasterised;
            if (!q.made) {
                fail(q.file, q.raster->error());
                m_soon.erase(m_soon.begin());
                continue;
            }
            if (spent() >= budgetMs) return;
        }
        auto& sizes = m_images[q.file];
        if (!sizes.count(q.key) || !sizes[q.key].image.texture) {
            Entry fresh;
            if (!uploadInSteps(fresh, q.made.get(), q.file, nullptr, q.upload, std::max(0.01, budgetMs - spent())))
                return;
            Entry& e = sizes[q.key];
            if (e.image.texture)
                SDL_DestroyTexture(fresh.image.texture),
                    m_bytes -= std::size_t{4} * fresh.image.width * fresh.image.height;
            else e = std::move(fresh);
        }
        m_soon.erase(m_soon.begin());
    }
}

const SvgCache::Image* SvgCache::near(const std::string& file, int width) {
    const Art* a = art(file);
    if (!a || width < 1) return nullptr;
    width = std::min(width, kMaxRasterSide);
    auto& sizes = m_images[file];
    auto it = sizes.lower_bound(static_cast<int>(std::floor(static_cast<float>(width) * 0.97f)));
    if (it != sizes.end() && static_cast<float>(it->first) <= static_cast<float>(width) * 1.5f &&
        it->second.image.texture)
        return use(it->second);
    int snapped = snappedWidth(width);
    if (auto s = sizes.find(snapped); s != sizes.end()) return use(s->second);
    if (const Image* standIn = soon(file, *a, snapped)) return standIn;
    return rasterise(file, *a, snapped);
}

SDL_Surface* SvgCache::surface(const std::string& file, const Art& a, int width) {
    const int w = rasterWidth(a, width, m_maxSide);
    if (m_disk)
        if (SDL_Surface* kept = m_disk->load(a.digest, w)) {
            ++m_fromDisk;
            return kept;
        }
    ++m_rasterised;
    std::string error;
    SDL_Surface* argb = loadSurface(a.bytes, w, error);
    if (!argb) {
        fail(file, error);
        m_art[file].usable = false;  // one report per file, not one per size
    } else if (m_disk) {
        m_disk->store(a.digest, w, argb);
    }
    return argb;
}

namespace {

/// One image `prepare` makes, from one or several bands.
struct Target {
    std::string file;
    int key, width, height;  // the cache's width, and the pixel size made
    const SvgCache::Art* art;
    SDL_Surface* surface = nullptr;
    bool failed = false;
    bool fromDisk = false;
    Shape shape{};
    bool shaped = false;
    std::shared_ptr<void> upload{};  // the texture under way (a SvgCache::PartUpload)
};

struct Band {
    std::size_t target;
    int top, rows;
    SDL_Surface* surface = nullptr;
    std::string error;
};

/// How many bands of about `area` pixels, at most `most`, a target is cut into.
int bandCount(const Target& x, long area, int most) {
    long pixels = long{x.width} * x.height;
    return x.art->root.bandable && most > 1 ? static_cast<int>(std::clamp<long>(pixels / area, 1, most)) : 1;
}

/// Cuts each target into bands of about `area` pixels, at most `most` of them, largest first.
std::vector<Band> cutIntoBands(const std::vector<Target>& targets, long area, int most) {
    std::vector<Band> bands;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const Target& x = targets[t];
        int n = bandCount(x, area, most);
        for (int i = 0; i < n; ++i)
            bands.push_back({t, x.height * i / n, x.height * (i + 1) / n - x.height * i / n, nullptr, {}});
    }
    std::sort(bands.begin(), bands.end(), [&](const Band& a, const Band& b) {
        return long{targets[a.target].width} * a.rows > long{targets[b.target].width} * b.rows;
    });
    return bands;
}

/// Rasterises every band on up to `threads` threads (this one included).
void rasteriseBands(std::vector<Band>& bands, const std::vector<Target>& targets, int threads) {
    inParallel(bands.size(), threads, [&](std::size_t i) {
        Band& b = bands[i];
        const Target& x = targets[b.target];
        if (b.rows == x.height) b.surface = loadSurface(x.art->bytes, x.width, b.error);
        else if (auto text = svgBand(x.art->bytes, x.art->root, x.width, b.top, b.rows))
            b.surface = loadSurface(*text, x.width, b.error);
    });
}

/// Puts the bands together into their targets' surfaces (and frees them).
void stitch(std::vector<Band>& bands, std::vector<Target>& targets) {
    for (Band& b : bands) {
        Target& x = targets[b.target];
        if (b.rows == x.height) {
            x.surface = b.surface;
            x.failed = !b.surface;
            continue;
        }
        if (!x.surface) x.surface = SDL_CreateRGBSurfaceWithFormat(0, x.width, x.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (x.surface && b.surface && b.surface->w == x.width && b.surface->h == b.rows) {
            SDL_SetSurfaceBlendMode(b.surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, b.top, x.width, b.rows};
            SDL_BlitSurface(b.surface, nullptr, x.surface, &at);
        } else {
            x.failed = true;
        }
        if (b.surface) SDL_FreeSurface(b.surface);
    }
}

}  // namespace

/// What `prepare` makes, in three steps: the images wanted and not made yet (on the renderer's
/// thread), their pixels (on any thread: disk cache, bands over the cores, opacity), and their
/// textures (on the renderer's thread again).
struct SvgCache::Batch {
    std::vector<Target> targets;
    int most = 8, cores = 1;
    long bandArea = 160'000;
    std::vector<Target> rest;  // the targets not found on disk, while they are made
    std::vector<std::size_t> where;  // their places in `targets`
    std::vector<Band> bands;
    std::size_t bandsDone = 0;
    std::unique_ptr<SvgRaster> raster;  // the band under way, where no thread makes them
    bool cut = false;
    std::size_t uploaded = 0;
    std::thread worker;
    std::atomic<bool> made{false};
};

std::unique_ptr<SvgCache::Batch> SvgCache::batchOf(const std::vector<std::pair<std::string, int>>& wanted) {
    auto batch = std::make_unique<Batch>();
    std::vector<Target>& targets = batch->targets;
    for (const auto& [file, w] : wanted) {
        const Art* a = art(file);
        int key = std::min(w, kMaxRasterSide);
        if (!a || key < 1) continue;
        if (auto& sizes = m_images[file]; sizes.count(key)) {
            sizes[key].lastUsed = m_frame;  // already there, and wanted by this scene too
            continue;
        }
        if (std::none_of(targets.begin(), targets.end(),
                         [&, &file = file](const Target& t) { return t.file == file && t.key == key; })) {
            int width = rasterWidth(*a, key, m_maxSide);
            float scale = static_cast<float>(width) / a->width;  // as the loader computes it
            targets.push_back({file, key, width, static_cast<int>(std::ceil(a->height * scale)), a});
        }
    }
    // How an image is cut follows only its size, so what a run on another number of cores
    // kept on disk is found again; the bands are then shared out over the cores there are.
    batch->most = m_maxBands;
    batch->cores = m_threads > 0 ? m_threads : std::clamp(usableCores(), 1, 8);
    batch->bandArea = m_bandArea;
    return batch;
}

void SvgCache::cut(Batch& b, ArtDiskCache* disk) {
    std::vector<Target>& targets = b.targets;
    // What an earlier run rasterised (in the same bands) is read back from disk instead, over
    // the cores as well.
    if (disk && !targets.empty())
        inParallel(targets.size(), b.cores, [&](std::size_t i) {
            Target& x = targets[i];
            if ((x.surface = disk->load(x.art->digest, x.width, bandCount(x, b.bandArea, b.most)))) {
                x.shape = shapeOf(x.surface);
                x.shaped = x.fromDisk = true;
            }
        });
    // A big image is cut into bands of rows, so that a scene load waits for a share of its
    // largest image rather than for all of it.
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!targets[i].surface) b.rest.push_back(targets[i]), b.where.push_back(i);  // no upload under way yet
    b.bands = cutIntoBands(b.rest, b.bandArea, b.most);
    b.cut = true;
}

void SvgCache::finish(Batch& b) {
    stitch(b.bands, b.rest);
#ifndef __EMSCRIPTEN__  // there, each is found with its texture, one a frame
    inParallel(b.rest.size(), b.cores, [&](std::size_t i) {
        if (b.rest[i].surface && !b.rest[i].failed)
            b.rest[i].shape = shapeOf(b.rest[i].surface), b.rest[i].shaped = true;
    });
#endif
    for (std::size_t i = 0; i < b.rest.size(); ++i) b.targets[b.where[i]] = std::move(b.rest[i]);
    b.rest.clear();
    b.bands.clear();
    b.made = true;
}

void SvgCache::make(Batch& b, ArtDiskCache* disk) {
    cut(b, disk);
    rasteriseBands(b.bands, b.rest, b.cores);
    b.bandsDone = b.bands.size();
    finish(b);
}

bool SvgCache::upload(Batch& b, double budgetMs) {
    // Textures belong to the renderer's thread: they are made here, in order.
    const auto start = std::chrono::steady_clock::now();
    for (; b.uploaded < b.targets.size(); ++b.uploaded) {
        if (budgetMs > 0 && b.uploaded > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() > budgetMs)
            return false;
        Target& x = b.targets[b.uploaded];
        if (x.failed) {
            if (x.surface) SDL_FreeSurface(x.surface);
            x.surface = nullptr;
            rasterise(x.file, *x.art, x.key);  // once more, whole, reporting what goes wrong
            continue;
        }
        if (!x.surface) continue;
        if (!m_images[x.file].count(x.key)) {
            if (!x.upload) x.upload = std::make_shared<PartUpload>();
            Entry fresh;
            const double left = budgetMs > 0 ? std::max(0.01, budgetMs - std::chrono::duration<double, std::milli>(
                                                                             std::chrono::steady_clock::now() - start)
                                                                             .count())
                                             : 0;
            if (!uploadInSteps(fresh, x.surface, x.file, x.shaped ? &x.shape : nullptr,
                               *static_cast<PartUpload*>(x.upload.get()), left))
                return false;
            x.upload.reset();
            m_images[x.file][x.key] = std::move(fresh);
        }
        if (x.fromDisk) {
            ++m_fromDisk;
        } else {
            ++m_rasterised;
            if (m_disk) m_disk->store(x.art->digest, x.width, x.surface, bandCount(x, m_bandArea, b.most));
        }
        SDL_FreeSurface(x.surface);
        x.surface = nullptr;
    }
    return true;
}

void SvgCache::prepare(const std::vector<std::pair<std::string, int>>& wanted) {
    std::unique_ptr<Batch> b = batchOf(wanted);
#ifdef __EMSCRIPTEN__
    b->most = 1;  // one thread: bands gain nothing (the page keeps no art on disk)
#endif
    make(*b, m_disk);
    upload(*b, 0);
}

void SvgCache::prepareInBackground(const std::vector<std::pair<std::string, int>>& wanted) {
    stopBackground();
    m_background = batchOf(wanted);
#ifndef __EMSCRIPTEN__
    // The renderer's thread goes on with frames meanwhile: it keeps a core to itself.
    Batch* b = m_background.get();
    b->cores = std::max(1, b->cores - 1);
    b->worker = std::thread([b, disk = m_disk] { make(*b, disk); });
#else
    // No threads: backgroundReady makes the images a few milliseconds a frame, each whole
    // from one parse of its file, so the pixels are those `prepare` makes there.
    m_background->most = 1;
#endif
}

bool SvgCache::backgroundReady(double budgetMs) {
    if (!m_background) return true;
    Batch& b = *m_background;
#ifdef __EMSCRIPTEN__
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    if (!b.cut) {
        cut(b, m_disk);
        if (spent() > budgetMs) return false;
    }
    while (b.bandsDone < b.bands.size()) {
        Band& band = b.bands[b.bandsDone];
        const Target& x = b.rest[band.target];
        if (!b.raster) {
            std::optional<std::string> text;
            if (band.rows != x.height) text = svgBand(x.art->bytes, x.art->root, x.width, band.top, band.rows);
            b.raster = std::make_unique<SvgRaster>(text ? *text : x.art->bytes, x.width);
        }
        const double left = budgetMs > 0 ? std::max(0.01, budgetMs - spent()) : 0;
        if (!b.raster->step(left)) return false;
        band.surface = b.raster->take();
        if (!band.surface) band.error = b.raster->error();
        b.raster.reset();
        ++b.bandsDone;
        if (budgetMs > 0 && spent() > budgetMs) return false;
    }
    if (!b.made) {
        finish(b);
        return false;
    }
#endif
    if (!b.made) return false;
    if (b.worker.joinable()) b.worker.join();
    if (!upload(b, budgetMs)) return false;
    m_background.reset();
    return true;
}

void SvgCache::stopBackground() {
    if (!m_background) return;
    if (m_background->worker.joinable()) m_background->worker.join();
    for (Target& x : m_background->targets)
        if (x.surface) SDL_FreeSurface(x.surface);
    for (Target& x : m_background->rest)
        if (x.surface) SDL_FreeSurface(x.surface);
    for (Band& band : m_background->bands)
        if (band.surface) SDL_FreeSurface(band.surface);
    m_background.reset();
}

const SvgCache::Image* SvgCache::upload(Entry& e, SDL_Surface* argb, const std::string& file, TextureView* known) {
    Shape shape = known ? std::move(*known) : shapeOf(argb);
    e.image.opaque = shape.opaque;
    e.image.patches = std::move(shape.patches);
    e.image.outline = std::move(shape.outline);
    e.image.texture = SDL_CreateTextureFromSurface(m_renderer, argb);
    e.image.serial = nextTextureSerial();
    e.image.width = argb->w;
    e.image.height = argb->h;
    if (!e.image.texture) {
        fail(file, std::string("no texture: ") + SDL_GetError());
        return use(e);
    }
    SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.image.texture, SDL_ScaleModeLinear);
    m_bytes += static_cast<std::size_t>(e.image.width) * static_cast<std::size_t>(e.image.height) * 4;
    return use(e);
}

const SvgCache::Image* SvgCache::rasterise(const std::string& file, const Art& a, int width) {
    Entry& e = m_images[file][width];
    SDL_Surface* argb = surface(file, a, width);
    if (!argb) return use(e);
    const Image* img = upload(e, argb, file);
    SDL_FreeSurface(argb);
    return img;
}

const SvgCache::Image* SvgCache::tinted(const std::string& file, int width, const Color& tint) {
    const Art* a = art(file);
    if (!a || width < 1) return nullptr;
    width = snappedWidth(width);
    auto step = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 15)); };
    int q[4] = {step(tint.r), step(tint.g), step(tint.b), step(tint.a)};
    if (q[3] == 0) return nullptr;
    std::string key = file + '\x1f' + std::to_string(((q[0] * 16 + q[1]) * 16 + q[2]) * 16 + q[3]);
    auto& sizes = m_images[key];
    if (auto it = sizes.find(width); it != sizes.end()) return use(it->second);
    SDL_Surface*& base = m_surfaces[file][width];
    if (!base) base = surface(file, *a, width);
    if (!base) return use(sizes[width]);
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(base, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return use(sizes[width]);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            Uint32 p = row[x];
            auto scaled = [&](int shift, int level) {
                return ((((p >> shift) & 0xFF) * static_cast<Uint32>(level) + 7) / 15) << shift;
            };
            row[x] = scaled(24, q[3]) | scaled(16, q[0]) | scaled(8, q[1]) | scaled(0, q[2]);
        }
    }
    const Image* img = upload(sizes[width], copy, file);
    SDL_FreeSurface(copy);
    return img;
}

int SvgCache::textureCount() const {
    int n = 0;
    for (const auto& [file, sizes] : m_images)
        for (const auto& [w, e] : sizes) n += e.image.texture ? 1 : 0;
    return n;
}

void SvgCache::dropTextures() {
    m_soon.clear();
    stopLater();
    stopBackground();
    for (auto& [file, sizes] : m_images)
        for (auto& [w, e] : sizes)
            if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    m_images.clear();
    for (auto& [file, sizes] : m_surfaces)
        for (auto& [w, surface] : sizes) SDL_FreeSurface(surface);
    m_surfaces.clear();
    m_bytes = 0;
}

void SvgCache::endScene(std::uint64_t mark) {
    for (auto it = m_images.begin(); it != m_images.end();) {
        auto& sizes = it->second;
        for (auto e = sizes.begin(); e != sizes.end();) {
            if (e->second.lastUsed >= mark) {
                ++e;
                continue;
            }
            if (e->second.image.texture) {
                m_bytes -= static_cast<std::size_t>(e->second.image.width) *
                           static_cast<std::size_t>(e->second.image.height) * 4;
                SDL_DestroyTexture(e->second.image.texture);
            }
            e = sizes.erase(e);
        }
        it = sizes.empty() ? m_images.erase(it) : std::next(it);
    }
    // The bases of tinted copies are rebuilt on demand.
    for (auto& [file, sizes] : m_surfaces)
        for (auto& [w, surface] : sizes) SDL_FreeSurface(surface);
    m_surfaces.clear();
}

void SvgCache::keep(const std::vector<std::pair<std::string, int>>& wanted) {
    for (const auto& [file, w] : wanted)
        if (auto it = m_images.find(file); it != m_images.end())
            if (auto e = it->second.find(std::min(w, kMaxRasterSide)); e != it->second.end())
                e->second.lastUsed = m_frame;
}

void SvgCache::keepForScene(const std::vector<std::pair<std::string, int>>& wanted) {
    for (const auto& [file, w] : wanted) m_sceneArt.emplace(file, std::min(w, kMaxRasterSide));
}

void SvgCache::endFrame() {
    takeLater();
    takeSoon(kSoonMs);
    ++m_frame;
    while (m_bytes > m_budget) {
        std::map<int, Entry>* oldestSizes = nullptr;
        std::map<int, Entry>::iterator oldest;
        for (auto& [file, sizes] : m_images)
            for (auto it = sizes.begin(); it != sizes.end(); ++it)
                if (it->second.image.texture && (!oldestSizes || it->second.lastUsed < oldest->second.lastUsed) &&
                    !m_sceneArt.count({file, it->first})) {
                    oldestSizes = &sizes;
                    oldest = it;
                }
        if (!oldestSizes || oldest->second.lastUsed + 1 >= m_frame) break;  // all of it is in use
        const Image& img = oldest->second.image;
        m_bytes -= static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
        SDL_DestroyTexture(img.texture);
        oldestSizes->erase(oldest);
    }
}

}  // namespace eng
