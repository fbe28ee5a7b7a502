#pragma once
// Stored integer preferences: `KEY VALUE` lines in a small text file, written atomically and
// durably (a temporary file of each save's own, fsync, rename, fsync of the folder). A file that
// cannot stand for a store (unreadable, not a file, empty, cut short, over 64 KiB, a line that
// is not `KEY NUMBER`) is kept aside as `FILE.broken` (or `.brokenN`) with one error line.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace eng {

class Trace;

class Preferences {
public:
    /// Without a file the values live in memory only.
    Preferences() = default;
    explicit Preferences(std::filesystem::path file, const Trace* trace = nullptr) { open(std::move(file), trace); }
    /// Reads the file (a missing file is an empty store); later writes go to it.
    void open(std::filesystem::path file, const Trace* trace);

    int getInt(const std::string& key) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }
    /// Where a broken file was moved, when one was found at start; empty otherwise.
    const std::filesystem::path& keptAside() const { return m_keptAside; }
    /// Called after each save that reached the file (the browser hands it to its store then).
    void onSaved(std::function<void()> saved) { m_onSaved = std::move(saved); }
    /// Reads the file again, after another copy of the game changed it.
    void reload() { open(m_file, m_trace); }

private:
    void load();
    void save() const;

    std::filesystem::path m_file, m_keptAside;
    const Trace* m_trace = nullptr;
    std::map<std::string, int> m_values;
    std::function<void()> m_onSaved;
};

/// The per-user data folder of the game on this platform.
std::filesystem::path defaultPreferencesDir();

}  // namespace eng
