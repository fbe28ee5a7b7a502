#pragma once
// SVG art rasterised into textures, cached by (file, width in pixels). The file's bytes and
// its own size are read once; each (file, width) is rasterised once until `dropTextures`.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/placement.h"
#include "engine/render/svg_file.h"
#include "engine/render/svg_raster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class ArtDiskCache;
class Trace;

/// Nothing is rasterised larger than this on either side, nor of more pixels than the second
/// (32 MB); bigger sprites are stretched. A backdrop a scene pans across is wider than the
/// screen (the closing scene's sky is 2.2 screens wide, 6.4 million pixels at 1920x1080), and
/// stretching it costs a software renderer ten times a plain copy, every frame of the pan; a GPU
/// stretches for nothing, so there `setMaxSide` keeps memory down.
inline constexpr int kMaxRasterSide = 8192;
inline constexpr long kMaxRasterPixels = 8L << 20;

class SvgCache {
public:
    using Image = TextureView;
    struct Art {
        std::string bytes;
        float width = 0, height = 0;  ///< the file's own size in its pixels
        SvgRoot root;
        bool usable = false;
        std::uint64_t digest = 0;  ///< of `bytes`: the key of its images on disk
    };

    SvgCache(SDL_Renderer* renderer, std::filesystem::path artDir, const Trace* trace);
    ~SvgCache();
    SvgCache(const SvgCache&) = delete;
    SvgCache& operator=(const SvgCache&) = delete;

    /// The file's data, or nullptr when it cannot be read or has no size (reported once per file).
    /// A name from `reshaped` gives the picture stretched to that shape.
    const Art* art(const std::string& file);
    /// The name under which `file` is kept stretched to `aspect` (width over height, to a
    /// thousandth): art shown at another shape than its own is rasterised at that shape, so it
    /// is copied rather than stretched every frame.
    static std::string reshaped(const std::string& file, float aspect);
    /// The image rasterised exactly `width` pixels wide (its height follows the file's shape).
    const Image* exact(const std::string& file, int width);
    /// An image between about `width` and 1.5 times it, for art whose size keeps changing: an
    /// existing one when it fits, else one of a few fixed widths, so a growing sprite is not
    /// rasterised anew every frame.
    const Image* near(const std::string& file, int width);

    /// Rasterises every (file, width) not cached yet, spread over the machine's cores (the
    /// textures are then made on the calling thread): a scene load waits for its largest
    /// image rather than for all of them in turn.
    void prepare(const std::vector<std::pair<std::string, int>>& wanted);
    /// As prepare, without waiting: the pixels are made on other threads while frames go on,
    /// and `backgroundReady` turns them into textures. A new scene or `dropTextures` drops
    /// what is not done.
    void prepareInBackground(const std::vector<std::pair<std::string, int>>& wanted);
    /// Whether everything `prepareInBackground` was given is a texture now; makes textures of
    /// what is made, for about `budgetMs` at most (0: all of it), so no frame takes long.
    bool backgroundReady(double budgetMs);
    /// As prepare, for images not shown yet: made one by one on another thread, each turned
    /// into a texture by the first `endFrame` after it is ready (or made on the spot when it is
    /// asked for before). A later call, a new scene or `dropTextures` drops what is not done.
    void prepareLater(const std::vector<std::pair<std::string, int>>& wanted);
    /// Waits until everything `prepareLater` was given is made, and turns it into textures.
    void finishLater();
    /// Turns what `prepareLater` made so far into textures; true once all of it is.
    bool laterDone() {
        takeLater();
        return !m_later;
    }
    /// The image about `width` wide with `tint` multiplied into its pixels, for a renderer
    /// whose own tinting is slow (software): it is drawn untinted. Each channel of the tint is
    /// kept to steps of 1/15, so a fading stream of particles shares a few dozen textures.
    const Image* tinted(const std::string& file, int width, const Color& tint);

    /// Drops every texture (the renderer's device was reset); file data stays.
    void dropTextures();
    /// Called after each frame: drops the least recently used textures when over budget.
    void endFrame();
    /// A new scene is about to be warmed: what it uses from now on is kept by `endScene`.
    std::uint64_t beginScene();
    /// Drops every texture not used since `beginScene` returned `mark`, so memory holds one
    /// scene's art rather than the art of every scene played so far.
    void endScene(std::uint64_t mark);
    /// Counts the images of `wanted` that are made already as used: a scene about to be warmed
    /// keeps what it shares with the one before, and the rest can go before its own art is made.
    void keep(const std::vector<std::pair<std::string, int>>& wanted);
    /// The images a scene was warmed with stay until the next `beginScene`, whatever the
    /// budget: its hidden panels and other states are made once, at its start, not again on
    /// the frame they show. The budget bounds what is made on demand beyond them.
    void keepForScene(const std::vector<std::pair<std::string, int>>& wanted);
    /// Textures past this many bytes go, least recently used first (see endFrame); a scene's
    /// own (`keepForScene`) are not counted out.
    void setBudget(std::size_t bytes) { m_budget = bytes; }
    /// `prepare` cuts an image into a band per `area` pixels, at most `maxBands` (by default 8),
    /// whatever the number of cores: the bands' smoothed edges are part of the image, and an
    /// image is found on disk by its art and its size alone.
    void setBanding(long area, int maxBands) {
        m_bandArea = std::max(1L, area);
        m_maxBands = std::max(1, maxBands);
    }
    /// How many threads `prepare` shares its work out to (0, the default: one per core, up to 8).
    void setThreads(int threads) { m_threads = std::max(0, threads); }
    /// Rasterises nothing larger than `side` (at most kMaxRasterSide) on either side.
    void setMaxSide(int side) { m_maxSide = std::clamp(side, 1, kMaxRasterSide); }
    /// How many rasterisations were made so far.
    int rasterised() const { return m_rasterised; }
    /// Textures held now, and their pixel memory in bytes.
    int textureCount() const;
    std::size_t textureBytes() const { return m_bytes; }
    /// Images are looked for in `disk` before they are rasterised, and kept there after
    /// (nullptr: none); the cache must outlive this one.
    void setDiskCache(ArtDiskCache* disk) { m_disk = disk; }
    /// How many images came from the disk cache so far.
    int loadedFromDisk() const { return m_fromDisk; }
    /// Where a long frame is worse than art a little blurred for a few frames (the browser): an
    /// image asked for and not made yet is drawn from the nearest size made of the same art, or
    /// from a quarter of the size made at once, while the exact one is made a few milliseconds
    /// each `endFrame`. Small images are still made on the spot.
    void setMakeSoon(bool on) {
        m_soonOn = on;
        if (!on) m_soon.clear();
    }
    /// Images asked for while `setMakeSoon` is on and not made yet.
    std::size_t soonPending() const { return m_soon.size(); }

private:
    struct Entry {
        Image image;
        std::uint64_t lastUsed = 0;
    };
    const Image* use(Entry& e);
    const Image* rasterise(const std::string& file, const Art& a, int width);
    /// The file rasterised `width` wide as an ARGB surface (owned by the cache), or nullptr.
    SDL_Surface* surface(const std::string& file, const Art& a, int width);
    /// Makes the texture; `known`, when given, holds whether the surface is opaque and its
    /// patches, found already (on the thread that made it).
    const Image* upload(Entry& e, SDL_Surface* argb, const std::string& file, TextureView* known = nullptr);
    void fail(const std::string& file, const std::string& why);
    /// With `setMakeSoon`: a stand-in for (file, width) while it is made, or nullptr to make it now.
    const Image* soon(const std::string& file, const Art& a, int width);
    void takeSoon(double budgetMs);
    static constexpr long kSoonAtOnce = 96 * 96;  // pixels made on the spot all the same
    static constexpr double kSoonMs = 3;  // spent on them a frame, about
    /// A big image's texture made a band of rows at a time (with `setMakeSoon`): the entry gets
    /// it once all of it is there.
    struct PartUpload {
        struct Free {
            void operator()(SDL_Texture* t) const;
        };
        std::unique_ptr<SDL_Texture, Free> texture;
        int row = 0;
        bool shaped = false;
        TextureView shape;
    };
    /// Makes the texture of `argb` into `e` for about `budgetMs`, going on from `u`; true once
    /// `e` has it (or it failed). Small images, and all of them without `setMakeSoon`, at once.
    bool uploadInSteps(Entry& e, SDL_Surface* argb, const std::string& file, TextureView* known, PartUpload& u,
                       double budgetMs);
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    struct Soon {
        std::string file;
        int key;
        std::unique_ptr<SvgRaster> raster;
        std::unique_ptr<SDL_Surface, FreeSurface> made{};
        PartUpload upload{};
    };
    std::vector<Soon> m_soon;
    bool m_soonOn = false;
    struct Later;
    void stopLater();
    struct Batch;
    std::unique_ptr<Batch> batchOf(const std::vector<std::pair<std::string, int>>& wanted);
    static void cut(Batch& b, ArtDiskCache* disk);
    static void finish(Batch& b);
    static void make(Batch& b, ArtDiskCache* disk);
    bool upload(Batch& b, double budgetMs);
    void stopBackground();
    /// Turns what `prepareLater` made into textures for about `budgetMs` (0: all of it).
    void takeLater(double budgetMs = 3);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_artDir;
    const Trace* m_trace;
    std::unordered_map<std::string, Art> m_art;
    std::unordered_map<std::string, std::map<int, Entry>> m_images;  // file (and tint) -> width -> texture
    std::unordered_map<std::string, std::map<int, SDL_Surface*>> m_surfaces;  // what tinted images start from
    std::uint64_t m_frame = 1;
    std::size_t m_bytes = 0;
    std::size_t m_budget = std::size_t{48} << 20;
    int m_rasterised = 0;
    int m_fromDisk = 0;
    int m_maxSide = kMaxRasterSide;
    ArtDiskCache* m_disk = nullptr;
    std::set<std::pair<std::string, int>> m_sceneArt;  // (file, width) the scene was warmed with
    std::unique_ptr<Later> m_later;
    std::unique_ptr<Batch> m_background;
    long m_bandArea = 160'000;
    int m_maxBands = 8;
    int m_threads = 0;  // 0: one per core
};

}  // namespace eng
