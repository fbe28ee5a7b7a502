#pragma once
// The platform of the browser build (emscripten). The page (tools/web/shell/) does the parts
// only a page can: it holds a history entry so the system back gesture reaches the game, it
// tells the game when the page is hidden or shown, it resumes the sound on the first touch,
// click or key, and it opens the preferences store in IndexedDB before the game starts.
//
// Everything here reaches the game along the desktop's own paths: the page hidden or shown
// becomes SDL's app events (the same AppLifecycle watch handles them), the back gesture
// becomes the back key, and preferences are the desktop's file, kept in a folder that the
// page mirrors into IndexedDB.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/platform.h"

namespace eng {

class Preferences;
class Trace;

/// Links open in a new tab; reachability is navigator.onLine, asked at every call, so it
/// follows the browser's online and offline events while the game runs.
class WebPlatform : public Platform {
public:
    explicit WebPlatform(std::optional<bool> online = std::nullopt) : m_online(online) {}
    void openLink(const std::string& link) override;
    bool networkReachable() const override;
    void setCursorVisible(bool visible) override;
    void setMultiTouch(bool on) override { forwardMultiTouch(on); }
    /// The page locks landscape itself on the first tap (browsers allow it only then).
    void setLandscape() override {}

private:
    std::optional<bool> m_online;
};

/// The preferences file in the folder the page keeps in IndexedDB. The page stores the file
/// when the game has saved it (merged with what other tabs stored), and hands the game what
/// other tabs saved (olive_web_preferences_changed).
class WebPreferencesStore {
public:
    /// The folder the page filled from IndexedDB before main.
    static std::filesystem::path folder();
    /// Reports (as one error line) a store the page could not open or read; after such a
    /// failure this visit's preferences stay in memory and the stored ones are not touched.
    /// Otherwise each save of `prefs` is handed to the page's store as it happens.
    WebPreferencesStore(Preferences& prefs, const Trace* trace);
};

}  // namespace eng
