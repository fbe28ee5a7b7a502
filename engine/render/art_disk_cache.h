#pragma once
// Rasterised art kept on disk between runs, so a second start draws from it instead of
// rasterising every SVG again. An image is found by the digest of its SVG file's bytes and
// its pixel width: changed art gets new entries, and old ones are trimmed away by age.
//
// One file an image: "<digest>-<width>.px" (or "-<width>-<bands>.px"), a short header and the ARGB pixels in runs (art is
// mostly flat colour and clear space). Files are written whole under another name and then
// renamed, so a run that stops half way leaves nothing half written. Anything that does not
// read back as expected is treated as missing: this is a cache, never the only copy.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

struct SDL_Surface;

namespace eng {

class ArtDiskCache {
public:
    /// Keeps at most `budget` bytes of files in `dir` (made when missing); older ones go first.
    explicit ArtDiskCache(std::filesystem::path dir, std::uintmax_t budget = std::uintmax_t{96} << 20);
    /// Finishes the writes handed over so far.
    ~ArtDiskCache();
    ArtDiskCache(const ArtDiskCache&) = delete;
    ArtDiskCache& operator=(const ArtDiskCache&) = delete;

    /// The digest images of an SVG file's bytes are kept under.
    static std::uint64_t digest(std::string_view bytes);
    /// The image stored for (digest, width, bands) as an ARGB surface (the caller frees it), or
    /// nullptr. `bands`: how many bands of rows it was rasterised in, as their smoothed edges
    /// differ a little from the whole image's. Safe to call from several threads at once.
    SDL_Surface* load(std::uint64_t digest, int width, int bands = 1) const;
    /// Stores a copy of an ARGB surface in the background; the caller keeps its surface.
    void store(std::uint64_t digest, int width, const SDL_Surface* argb, int bands = 1);
    /// Waits until every store handed over so far is on disk.
    void flush();

    const std::filesystem::path& dir() const { return m_dir; }

private:
    struct Job;
    std::filesystem::path fileOf(std::uint64_t digest, int width, int bands) const;
    void write(const Job& job) const;
    void trim() const;
    void work();

    std::filesystem::path m_dir;
    std::uintmax_t m_budget;
    bool m_usable = false;
    std::mutex m_lock;
    std::condition_variable m_wake, m_idle;
    std::deque<Job*> m_jobs;
    bool m_busy = false, m_stopping = false;
    std::thread m_writer;
};

/// The per-user folder for it: $XDG_CACHE_HOME/olive/art, else ~/.cache/olive/art.
std::filesystem::path defaultArtCacheDir();

}  // namespace eng
