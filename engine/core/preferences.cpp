#include "engine/core/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

#include "engine/core/quote.h"
#include "engine/core/trace.h"

namespace eng {

namespace fs = std::filesystem;

void Preferences::open(fs::path file, const Trace* trace) {
    m_file = std::move(file);
    m_trace = trace;
    m_values.clear();
    if (!m_file.empty()) load();
}

int Preferences::getInt(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second;
}

void Preferences::setInt(const std::string& key, int value) {
    m_values[key] = value;
    if (m_trace) m_trace->write("pref", key + " " + std::to_string(value));
    save();
}

namespace {

/// A stored file is never this big; a bigger one is not read at all.
constexpr std::size_t kMostBytes = 64 * 1024;

bool validKey(const std::string& k) {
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

/// The file's bytes, or the reason it cannot stand for a store. Never blocks on a pipe and
/// never reads more than `kMostBytes` and one.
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
    if (content.empty()) return "it is empty";
    if (content.back() != '\n') return "it is cut short (its last line has no end)";
    return {};
}

/// `KEY NUMBER` lines, blank lines and `#` comments; the reason when a line is none of them.
std::string parseStore(const std::string& content, std::map<std::string, int>& values) {
    std::size_t lineNo = 0;
    for (std::size_t at = 0, end; at < content.size(); at = end + 1) {
        end = content.find('\n', at);
        std::string line = content.substr(at, end - at);
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key, rest;
        long long v = 0;
        if (line.find('\0') != std::string::npos || !(ls >> key >> v) || (ls >> rest) || !validKey(key) || v < INT32_MIN ||
            v > INT32_MAX)
            return "line " + std::to_string(lineNo) + " is not KEY NUMBER: " + eng::quoted(line);
        values[key] = static_cast<int>(v);
    }
    return {};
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

}  // namespace

void Preferences::load() {
    std::error_code ec;
    if (fs::symlink_status(m_file, ec).type() == fs::file_type::not_found) return;  // a first run
    std::string content;
    std::map<std::string, int> values;
    std::string problem = readStore(m_file, content);
    if (problem.empty()) problem = parseStore(content, values);
    if (problem.empty()) {
        m_values = std::move(values);
        return;
    }
    // Keep the broken file for a look later, and start from defaults.
    fs::path aside = m_file;
    aside += ".broken";
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = m_file;
        aside += ".broken" + std::to_string(n);
    }
    fs::rename(m_file, aside, ec);
    m_keptAside = ec ? fs::path{} : aside;
    if (m_trace)
        m_trace->error("preferences file " + m_file.string() + " is broken (" + problem + "); " +
                       (ec ? "it could not be moved aside: " + ec.message() : "kept as " + aside.string()));
}

// A save never leaves a half-written store behind, whatever stops it: the values go to a
// temporary file of this save's own (another copy of the game may be saving beside it), which
// reaches the disk before it is renamed over the store; then the folder's entry reaches it too.
void Preferences::save() const {
    if (m_file.empty()) return;
    auto failed = [&](const std::string& reason) {
        if (m_trace) m_trace->error("preferences could not be saved to " + m_file.string() + ": " + reason);
    };
    fs::path folder = m_file.parent_path().empty() ? fs::path(".") : m_file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return failed(folder.string() + " is not a folder");
    std::string text;
    for (auto& [k, v] : m_values) text += k + ' ' + std::to_string(v) + '\n';
    std::string tmp = m_file.string() + ".tmp-XXXXXX";
    Descriptor out(::mkstemp(tmp.data()));
    if (out.fd < 0) return failed(why(errno));
    ::fchmod(out.fd, 0644);
    if (!writeAll(out.fd, text) || ::fsync(out.fd) != 0) {
        int error = errno;
        ::unlink(tmp.c_str());
        return failed(why(error));
    }
    if (::rename(tmp.c_str(), m_file.c_str()) != 0) {
        int error = errno;
        ::unlink(tmp.c_str());
        return failed(why(error));
    }
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    if (m_onSaved) m_onSaved();
}

fs::path defaultPreferencesDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "olive";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/olive";
    return fs::current_path() / "olive-data";
}

}  // namespace eng
