/*
 * Keeps rasterised images on disk as run-length packed pixel files, named by a digest of the
 * source, the width and the band count. Loading happens on the caller's thread, while storing
 * copies the pixels into a queue that one background thread packs and writes. The lock guards the
 * queue and the stopping and busy flags, and is let go during the disk work. The folder is trimmed
 * to its budget only when a cache is constructed, oldest files first.
 */
#include "engine/render/art_disk_cache.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'O', 'L', 'V', 'P', 'X', '1', '\n', 0};
constexpr std::uint32_t kRun = 0x80000000u;  // a token with this bit: that many copies of one pixel
// The greatest height a file's header may claim before its pixels are allocated.
constexpr int kMaxSide = 1 << 15;

// Written to disk as it lies in memory, 20 bytes in the machine's own byte order, so changing a
// field changes the file format.
struct Header {
    char magic[8];
    std::uint32_t width, height, tokens;
};

/// The pixels as tokens: a run of one pixel repeated, or a count of pixels as they are.
std::vector<std::uint32_t> encode(const std::vector<std::uint32_t>& px) {
    // Four pixels A followed by B and C become five words: kRun | 4, A, 2, B, C. `literalAt` marks
    // the first pixel not yet written.
    std::vector<std::uint32_t> out;
    std::size_t i = 0, literalAt = 0;
    auto flushLiterals = [&](std::size_t end) {
        // An empty stretch must write nothing, since decode rejects a count of zero.
        if (end == literalAt) return;
        out.push_back(static_cast<std::uint32_t>(end - literalAt));
        out.insert(out.end(), px.begin() + static_cast<long>(literalAt), px.begin() + static_cast<long>(end));
    };
    while (i < px.size()) {
        std::size_t j = i + 1;
        while (j < px.size() && px[j] == px[i] && j - i < kRun - 1) ++j;
        // A run takes two words, so a pair would save nothing and could split a stretch of
        // literals, costing another count word.
        if (j - i >= 3) {
            flushLiterals(i);
            out.push_back(kRun | static_cast<std::uint32_t>(j - i));
            out.push_back(px[i]);
            literalAt = j;
        }
        i = j;
    }
    flushLiterals(px.size());
    return out;
}

/// Unpacks tokens into exactly `count` pixels; false when they do not make exactly that.
bool decode(const std::vector<std::uint32_t>& tokens, std::uint32_t* px, std::size_t count) {
    std::size_t at = 0, t = 0;
    while (t < tokens.size()) {
        std::uint32_t token = tokens[t++];
        std::size_t n = token & ~kRun;
        // `at` never passes `count`, so the subtraction cannot wrap, and the check keeps both
        // kinds of token inside the pixel buffer.
        if (n == 0 || n > count - at) return false;
        if (token & kRun) {
            if (t >= tokens.size()) return false;
            std::fill(px + at, px + at + n, tokens[t++]);
        } else {
            if (n > tokens.size() - t) return false;
            std::copy(tokens.begin() + static_cast<long>(t), tokens.begin() + static_cast<long>(t + n), px + at);
            t += n;
        }
        at += n;
    }
    return at == count;
}

}  // namespace

// Holds its own copy of the pixels, so the caller may free the surface as soon as store returns.
// The writer thread deletes the job once it is written.
struct ArtDiskCache::Job {
    std::uint64_t digest;
    int width, height, bands;
    std::vector<std::uint32_t> pixels;
};

// When the folder cannot be made, the cache stays unusable: load returns nullptr and store does
// nothing.
ArtDiskCache::ArtDiskCache(fs::path dir, std::uintmax_t budget) : m_dir(std::move(dir)), m_budget(budget) {
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    m_usable = fs::is_directory(m_dir, ec);
    if (m_usable) trim();
}

// Waits for the writer, which finishes every queued image before it ends, so destruction can take
// as long as those writes. The flag is set under the lock so that the writer cannot miss it
// between testing its condition and going to sleep.
ArtDiskCache::~ArtDiskCache() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable()) m_writer.join();
    for (Job* j : m_jobs) delete j;
}

std::uint64_t ArtDiskCache::digest(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Digest 0x1a at width 256 gives 000000000000001a-256.px, and with four bands
// 000000000000001a-256-4.px. A band count of one or less leaves the suffix out.
fs::path ArtDiskCache::fileOf(std::uint64_t digest, int width, int bands) const {
    char name[64];
    if (bands > 1)
        std::snprintf(name, sizeof name, "%016llx-%d-%d.px", static_cast<unsigned long long>(digest), width, bands);
    else std::snprintf(name, sizeof name, "%016llx-%d.px", static_cast<unsigned long long>(digest), width);
    return m_dir / name;
}

SDL_Surface* ArtDiskCache::load(std::uint64_t digest, int width, int bands) const {
    if (!m_usable) return nullptr;
    std::ifstream in(fileOf(digest, width, bands), std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
        return nullptr;
    // Checked before anything is allocated from the header's numbers. The token limit is two words
    // for each pixel plus two, so a 10 x 10 image may claim at most 202.
    if (static_cast<int>(h.width) != width || h.height < 1 || h.height > kMaxSide ||
        h.tokens > 2u * h.width * h.height + 2)
        return nullptr;
    std::vector<std::uint32_t> tokens(h.tokens);
    if (!in.read(reinterpret_cast<char*>(tokens.data()), static_cast<std::streamsize>(tokens.size() * 4)))
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(h.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Decode fills one unbroken block, so the surface's rows must have no padding between them.
    bool ok = s->pitch == width * 4 &&
              decode(tokens, static_cast<std::uint32_t*>(s->pixels), std::size_t{h.width} * h.height);
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::error_code ec;  // used now: the trimming goes by age of last use
    fs::last_write_time(fileOf(digest, width, bands), fs::file_time_type::clock::now(), ec);
    return s;
}

// Takes only ARGB8888 surfaces of exactly the stated width and ignores others silently. It returns
// once the pixels are copied and queued, before the file exists.
void ArtDiskCache::store(std::uint64_t digest, int width, const SDL_Surface* argb, int bands) {
    if (!m_usable || !argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || argb->w != width) return;
    auto* job = new Job{digest, argb->w, argb->h, bands,
                        std::vector<std::uint32_t>(static_cast<std::size_t>(argb->w) * argb->h)};
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(job->pixels.data() + static_cast<std::size_t>(y) * argb->w,
                    static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<std::size_t>(argb->w) * 4);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.push_back(job);
        // The writer starts with the first stored image, so a cache that only loads has no thread.
        // Starting it under the lock keeps two callers from both doing so.
        if (!m_writer.joinable()) m_writer = std::thread([this] { work(); });
    }
    m_wake.notify_one();
}

// Waits for the queue to empty and for the image already taken from it, which `m_busy` stands for.
// A write that failed counts as finished too.
void ArtDiskCache::flush() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_idle.wait(hold, [this] { return m_jobs.empty() && !m_busy; });
}

void ArtDiskCache::work() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and nothing left to write
        Job* job = m_jobs.front();
        m_jobs.pop_front();
        // Set before the lock is released; otherwise flush could see an empty queue while the last
        // image is still being written.
        m_busy = true;
        hold.unlock();
        write(*job);
        delete job;
        hold.lock();
        m_busy = false;
        if (m_jobs.empty()) m_idle.notify_all();
    }
}

void ArtDiskCache::write(const Job& job) const {
    std::vector<std::uint32_t> tokens = encode(job.pixels);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(job.width);
    h.height = static_cast<std::uint32_t>(job.height);
    h.tokens = static_cast<std::uint32_t>(tokens.size());
    fs::path file = fileOf(job.digest, job.width, job.bands);
    fs::path part = file;
    part += ".";  // two runs may write the same image at once
    part += std::to_string(getpid());
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(tokens.data()), static_cast<std::streamsize>(tokens.size() * 4));
        // Flushing brings out errors from buffered writes, such as a full disk, so a partial file
        // is removed and not renamed into place.
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(part, ec);
            return;
        }
    }
    std::error_code ec;
    // The finished file takes its real name in one step, so a load sees either the earlier file or
    // the whole new one.
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
}

void ArtDiskCache::trim() const {
    struct Found {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t size;
    };
    std::vector<Found> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_dir, ec)) {
        std::error_code fe;
        if (!e.is_regular_file(fe)) continue;
        std::string ext = e.path().extension().string();
        if (ext == ".part") {  // left by a run that stopped while writing
            fs::remove(e.path(), fe);
            continue;
        }
        if (ext != ".px") continue;
        Found f{e.path(), e.last_write_time(fe), e.file_size(fe)};
        if (fe) continue;
        total += f.size;
        files.push_back(std::move(f));
    }
    if (total <= m_budget) return;
    // With a budget of 100 and files of 60, 50 and 30 from oldest to newest, removing the 60
    // leaves 80 and the other two stay.
    std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
    for (const Found& f : files) {
        if (total <= m_budget) break;
        std::error_code fe;
        // A file that could not be removed still counts towards the total, so the next oldest is
        // tried in its place.
        if (fs::remove(f.path, fe)) total -= f.size;
    }
}

// A variable that is set but empty counts as unset. The path is only named here; the cache's
// constructor creates the folder.
fs::path defaultArtCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "olive" / "art";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "olive" / "art";
    return fs::temp_directory_path() / "olive-art";
}

}  // namespace eng
