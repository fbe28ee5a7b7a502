#pragma once
// Stored integer preferences: `KEY VALUE` lines in a small text file, written atomically and
// durably (a temporary file of each save's own, fsync, rename, fsync of the folder). Every key
// the game stores, with its default and range, is in engine/core/settings.h.
//
// Reading keeps every good line. A file that cannot stand whole for a store (unreadable, not a
// file, empty, cut short, over 64 KiB, a line that is not `KEY NUMBER`) is also kept aside as
// `FILE.broken` (or `.brokenN`); a value outside its key's range is dropped and the key's default
// holds. Each start says so in one error line, naming the first bad line. Temporary files that
// a killed save left behind are removed when the store opens. A store that is a symbolic link is
// read and written through it. A save that fails says why once, until a save succeeds again.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/settings.h"

namespace eng {

class Trace;

class Preferences {
public:
    /// Without a file the values live in memory only.
    Preferences() = default;
    explicit Preferences(std::filesystem::path file, const Trace* trace = nullptr) { open(std::move(file), trace); }
    /// Reads the file (a missing file is an empty store); later writes go to it.
    void open(std::filesystem::path file, const Trace* trace);

    /// The stored value, or the setting's default while none is stored.
    int get(const Setting& s) const;
    bool has(const Setting& s) const { return m_values.count(std::string(s.key)) != 0; }
    /// Stores and saves at once; a value outside the setting's range is refused with one error
    /// line and the stored value stays.
    void set(const Setting& s, int value);
    /// Where a broken file was moved, when one was found at start; empty otherwise.
    const std::filesystem::path& keptAside() const { return m_keptAside; }
    /// Called after each save that reached the file (the browser hands it to its store then).
    void onSaved(std::function<void()> saved) { m_onSaved = std::move(saved); }
    /// Reads the file again, after another copy of the game changed it.
    void reload() { open(m_file, m_trace); }

private:
    void load();
    void save();
    void removeStaleTemporaries() const;
    void report(const std::string& line) const;

    std::filesystem::path m_file;  // as given, for messages
    std::filesystem::path m_target;  // the file itself, through any symbolic links
    std::filesystem::path m_keptAside;
    const Trace* m_trace = nullptr;
    std::map<std::string, int> m_values;
    bool m_saveFailing = false;  // a failure was reported and no save has succeeded since
    std::function<void()> m_onSaved;
};

/// The per-user data folder of the game on this platform.
std::filesystem::path defaultPreferencesDir();

}  // namespace eng
