#include "engine/core/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/quote.h"
#include "engine/core/trace.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

/// A stored file is never this big; a bigger one is not read at all.
constexpr std::size_t kMostBytes = 64 * 1024;
/// Symbolic links followed to the store at most, as the system's own limit.
constexpr int kMostLinks = 40;

std::string rangeText(const Setting& s) {
    std::string r = std::to_string(s.least) + " to " + std::to_string(s.most);
    if (s.step != 1) r += " in steps of " + std::to_string(s.step);
    return r;
}

bool validKey(std::string_view k) {
    if (k.empty()) return false;
    for (char c : k)
        if (c <= ' ' || c == '#' || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

std::string why(int error) { return std::strerror(error); }

/// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

/// The file's bytes, or the reason nothing of it can be read. Never blocks on a pipe and never
/// reads more than `kMostBytes` and one.
std::string readStore(const fs::path& file, std::string& content) {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) return "it cannot be opened: " + why(errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return "it cannot be read: " + why(errno);
    if (!S_ISREG(st.st_mode)) return "it is not a file";
    if (static_cast<unsigned long long>(st.st_size) > kMostBytes) return "it is larger than 64 KiB";
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "it cannot be read: " + why(errno);
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
        if (content.size() > kMostBytes) return "it is larger than 64 KiB";
    }
    return {};
}

/// What reading the lines found: the values of the good ones and the faults of the others.
struct Reading {
    std::map<std::string, int> values;
    std::string firstBad;  // the first line that is not `KEY NUMBER`, or the file's own fault
    std::string firstDropped;  // the first value outside its key's range
    int bad = 0, dropped = 0;
};

/// `KEY NUMBER` with blanks around and between (a number of 32 bits, decimal digits only).
bool splitLine(std::string_view line, std::string_view& key, int& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        while (at < line.size() && blank(line[at])) ++at;
        std::size_t end = at;
        while (end < line.size() && !blank(line[end])) ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    if (words.size() != 2 || !validKey(words[0])) return false;
    std::string_view n = words[1];
    long long v = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    if (ec != std::errc{} || end != n.data() + n.size() || v < INT32_MIN || v > INT32_MAX) return false;
    key = words[0];
    value = static_cast<int>(v);
    return true;
}

/// Blank lines, `#` comments, a byte-order mark at the start and line ends of "\r\n" are fine.
Reading readLines(std::string_view content) {
    Reading r;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    int lineNo = 0;
    for (std::size_t at = 0; at < content.size();) {
        std::size_t end = content.find('\n', at);
        bool whole = end != std::string_view::npos;
        std::string_view line = content.substr(at, whole ? end - at : std::string_view::npos);
        at = whole ? end + 1 : content.size();
        ++lineNo;
        if (!whole) {
            // A last line without its end may be a number cut short: it is not taken.
            if (r.bad++ == 0) r.firstBad = "it is cut short (its last line has no end)";
            break;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        std::string_view key;
        int value = 0;
        if (line.find('\0') != std::string_view::npos || !splitLine(line, key, value)) {
            if (r.bad++ == 0) r.firstBad = "line " + std::to_string(lineNo) + " is not KEY NUMBER: " + quoted(line);
            continue;
        }
        const Setting* s = settings::find(key);
        if (s && !s->allows(value)) {
            if (r.dropped++ == 0)
                r.firstDropped = "line " + std::to_string(lineNo) + ": " + std::string(key) + " " +
                                 std::to_string(value) + " is outside " + rangeText(*s) + ", so it stays " +
                                 std::to_string(s->fallback);
            continue;
        }
        r.values[std::string(key)] = value;
    }
    return r;
}

std::string moreText(int n, const char* what) {
    return n <= 0 ? "" : " and " + std::to_string(n) + " more " + what + (n == 1 ? "" : "s");
}

/// Writes all of `text` to `fd`; false with errno set when the disk refuses.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// `file`, or what its symbolic links lead to (a link to nothing yet leads to where the file
/// will be made).
fs::path throughLinks(fs::path file) {
    std::error_code ec;
    for (int n = 0; n < kMostLinks && fs::is_symlink(fs::symlink_status(file, ec)); ++n) {
        fs::path to = fs::read_symlink(file, ec);
        if (ec) break;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file;
}

/// The prefix of every temporary file of saves to `target`; a save adds its process id.
std::string temporaryPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

/// True while the process that named a temporary file may still be writing it.
bool writerMayLive(const std::string& rest, const fs::path& path) {
#ifdef __EMSCRIPTEN__
    // One page, one thread: no save runs while the store opens.
    (void)rest, (void)path;
    return false;
#else
    int pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec == std::errc{} && end != rest.data() && *end == '-' && pid > 0)
        return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
    // A name without a process id: taken as stale once it is older than any save could take.
    std::error_code e;
    auto age = fs::file_time_type::clock::now() - fs::last_write_time(path, e);
    return e || age < std::chrono::minutes(10);
#endif
}

}  // namespace

void Preferences::open(fs::path file, const Trace* trace) {
    m_file = std::move(file);
    m_target = throughLinks(m_file);
    m_trace = trace;
    m_values.clear();
    m_keptAside.clear();
    m_saveFailing = false;
    if (!m_file.empty()) load();
}

int Preferences::get(const Setting& s) const {
    auto it = m_values.find(std::string(s.key));
    return it == m_values.end() ? s.fallback : it->second;
}

void Preferences::set(const Setting& s, int value) {
    if (!s.allows(value)) {
        report("preference " + std::string(s.key) + " cannot be " + std::to_string(value) + ": it takes " +
               rangeText(s));
        return;
    }
    m_values[std::string(s.key)] = value;
    if (m_trace) m_trace->write("pref", std::string(s.key) + " " + std::to_string(value));
    save();
}

void Preferences::report(const std::string& line) const {
    if (m_trace) m_trace->error(line);
}

void Preferences::removeStaleTemporaries() const {
    fs::path folder = m_target.parent_path().empty() ? fs::path(".") : m_target.parent_path();
    std::string prefix = temporaryPrefix(m_target);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code e;
        if (!it->is_regular_file(e) || writerMayLive(name.substr(prefix.size()), it->path())) continue;
        fs::remove(it->path(), e);
    }
}

void Preferences::load() {
    removeStaleTemporaries();
    std::error_code ec;
    if (fs::symlink_status(m_target, ec).type() == fs::file_type::not_found) return;  // a first run
    std::string content;
    Reading r;
    if (std::string problem = readStore(m_target, content); !problem.empty()) r.firstBad = problem, r.bad = 1;
    else if (content.empty()) r.firstBad = "it is empty", r.bad = 1;
    else r = readLines(content);
    m_values = std::move(r.values);

    std::string dropped = r.firstDropped + moreText(r.dropped - 1, "value");
    if (r.bad == 0) {
        if (r.dropped) report("preferences file " + m_file.string() + ": " + dropped);
        return;
    }
    // Keep the broken file for a look later; its good lines are read all the same.
    fs::path aside = m_target;
    aside += ".broken";
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = m_target;
        aside += ".broken" + std::to_string(n);
    }
    fs::rename(m_target, aside, ec);
    m_keptAside = ec ? fs::path{} : aside;
    std::string line = "preferences file " + m_file.string() + " is broken (" + r.firstBad +
                       moreText(r.bad - 1, "bad line") + (r.dropped ? "; " + dropped : "") + "); ";
    line += ec ? "it could not be moved aside: " + ec.message() : "kept as " + aside.string();
    if (!m_values.empty()) line += "; its other " + std::to_string(m_values.size()) + " settings were read";
    report(line);
    // The good settings go to a new store at once: a run that changes none of them would
    // otherwise leave none for the next start (a child's trees and bottles among them).
    if (!ec && !m_values.empty()) save();
}

// A save never leaves a half-written store behind, whatever stops it: the values go to a
// temporary file of this save's own (another copy of the game may be saving beside it), which
// reaches the disk before it is renamed over the store; then the folder's entry reaches it too.
// The temporary file's name carries the process id, so that a later start can tell one that a
// killed save left from one being written now.
void Preferences::save() {
    if (m_file.empty()) return;
    auto failed = [&](const std::string& reason) {
        if (!m_saveFailing) report("preferences could not be saved to " + m_file.string() + ": " + reason);
        m_saveFailing = true;
    };
    fs::path folder = m_target.parent_path().empty() ? fs::path(".") : m_target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return failed(folder.string() + " is not a folder");
    std::string text;
    for (auto& [k, v] : m_values) text += k + ' ' + std::to_string(v) + '\n';
    std::string tmp = (folder / temporaryPrefix(m_target)).string() + std::to_string(::getpid()) + "-XXXXXX";
    Descriptor out(::mkstemp(tmp.data()));
    if (out.fd < 0) return failed(why(errno));
    ::fchmod(out.fd, 0644);
    if (!writeAll(out.fd, text) || ::fsync(out.fd) != 0) {
        int error = errno;
        ::unlink(tmp.c_str());
        return failed(why(error));
    }
    if (::rename(tmp.c_str(), m_target.c_str()) != 0) {
        int error = errno;
        ::unlink(tmp.c_str());
        return failed(why(error));
    }
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    m_saveFailing = false;
    if (m_onSaved) m_onSaved();
}

fs::path defaultPreferencesDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "olive";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/olive";
    return fs::current_path() / "olive-data";
}

}  // namespace eng
