#include "engine/core/preferences.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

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

static bool validKey(const std::string& k) {
    if (k.empty()) return false;
    for (char c : k)
        if (c <= ' ' || c == '#') return false;
    return true;
}

void Preferences::load() {
    std::error_code ec;
    if (!fs::exists(m_file, ec)) return;
    std::ifstream in(m_file);
    std::map<std::string, int> values;
    std::string line, problem;
    int lineNo = 0;
    while (in && std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key, rest;
        long long v = 0;
        if (!(ls >> key >> v) || (ls >> rest) || !validKey(key) || v < INT32_MIN || v > INT32_MAX) {
            problem = "line " + std::to_string(lineNo) + " is not KEY NUMBER";
            break;
        }
        values[key] = static_cast<int>(v);
    }
    if (!in.eof() && problem.empty()) problem = "it could not be read";
    if (problem.empty()) {
        m_values = std::move(values);
        return;
    }
    // Keep the broken file for a look later, and start from defaults.
    fs::path aside = m_file;
    aside += ".broken";
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = m_file;
        aside += ".broken" + std::to_string(n);
    }
    fs::rename(m_file, aside, ec);
    m_keptAside = ec ? fs::path{} : aside;
    if (m_trace)
        m_trace->error("preferences file " + m_file.string() + " is broken (" + problem + "); " +
                       (ec ? "it could not be moved aside" : "kept as " + aside.string()));
}

void Preferences::save() const {
    if (m_file.empty()) return;
    std::error_code ec;
    fs::create_directories(m_file.parent_path(), ec);
    fs::path tmp = m_file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (auto& [k, v] : m_values) out << k << ' ' << v << '\n';
        out.flush();
        if (!out) {
            if (m_trace) m_trace->error("preferences could not be written to " + tmp.string());
            return;
        }
    }
    fs::rename(tmp, m_file, ec);
    if (ec && m_trace) m_trace->error("preferences could not be saved to " + m_file.string() + ": " + ec.message());
}

fs::path defaultPreferencesDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "olive";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/olive";
    return fs::current_path() / "olive-data";
}

}  // namespace eng
