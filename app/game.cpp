#include "app/game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "app/autoplay.h"
#include "app/behaviours.h"
#include "app/frame_log.h"
#include "app/walkthrough.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/audio.h"
#include "engine/core/errors.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/quote.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/platform/desktop.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/lifecycle.h"
#include "engine/platform/sdl_data_file.h"
#include "engine/platform/web.h"
#include "engine/platform/window.h"
#include "engine/render/animation.h"
#include "engine/render/art_disk_cache.h"
#include "engine/render/scene_renderer.h"
#include "frontend/ads/ad_install.h"
#include "frontend/break_reminder.h"
#include "frontend/sound_switch.h"
#include "shell/services/interstitial.h"

namespace app {

namespace fs = std::filesystem;

namespace {

/// Game time is a sum of float frame times, so "time T reached" allows for their rounding.
constexpr double kTimeSlack = 1e-6;

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

void printTrace(double t, std::string_view kind, std::string_view text) {
    if (text.empty()) std::printf("%.3f %.*s\n", t, static_cast<int>(kind.size()), kind.data());
    else
        std::printf("%.3f %.*s %.*s\n", t, static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()),
                    text.data());
}

std::string formatTime(double t) {
    std::ostringstream s;
    s << t;
    return s.str();
}

/// The sound and device backends: real ones with a window, stand-ins headless.
struct Backends {
    std::unique_ptr<eng::Audio> audio;
    std::unique_ptr<eng::Platform> platform;
    eng::SdlAudio* sound = nullptr;  ///< the real sound backend, when there is one
};

Backends makeBackends(const Options& o, const fs::path& scenesDir) {
    Backends b;
    if (o.headless) {
        b.audio = std::make_unique<eng::SilentAudio>();
        b.platform = std::make_unique<eng::HeadlessPlatform>(o.network.value_or(eng::detectNetwork()));
    } else {
        auto sound = std::make_unique<eng::SdlAudio>(scenesDir / "sounds");
        b.sound = sound.get();
        b.audio = std::move(sound);
#ifdef __EMSCRIPTEN__
        b.platform = std::make_unique<eng::WebPlatform>(o.network);
#else
        b.platform = std::make_unique<eng::DesktopPlatform>(o.network);
#endif
    }
    return b;
}

/// The window and what draws into it; absent headless.
struct Display {
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::SceneRenderer> view;
};

/// The PNGs asked for with --screenshot, earliest first. Each is drawn at the render size into
/// an offscreen canvas of its own, so it looks the same with or without a window.
class Screenshots {
public:
    Screenshots(std::vector<std::pair<double, std::string>> shots, int width, int height, fs::path artDir,
                fs::path font, eng::ArtDiskCache* artCache)
        : m_shots(std::move(shots)),
          m_width(width),
          m_height(height),
          m_artDir(std::move(artDir)),
          m_font(std::move(font)),
          m_artCache(artCache) {
        std::stable_sort(m_shots.begin(), m_shots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    }
    bool any() const { return !m_shots.empty(); }
    bool allTaken() const { return m_next == m_shots.size(); }

    /// Takes every screenshot whose time the world has reached. False, after one line on
    /// standard error, when one cannot be written.
    bool takeDue(eng::World& world) {
        while (m_next < m_shots.size() && world.time() + kTimeSlack >= m_shots[m_next].first) {
            const auto& [t, file] = m_shots[m_next++];
            std::string why;
            if (!take(world, file, &why)) {
                std::cerr << "olive: --screenshot " << eng::quoted(formatTime(t) + ":" + file, 200)
                          << ": cannot write it: " << why << "\n";
                return false;
            }
        }
        return true;
    }

    /// One line on standard error for the first screenshot whose time never came; true if any.
    bool reportMissed(double endTime) const {
        if (allTaken()) return false;
        const auto& [t, file] = m_shots[m_next];
        std::cerr << "olive: --screenshot " << eng::quoted(formatTime(t) + ":" + file, 200) << ": the run ended at "
                  << formatTime(endTime) << " s, before that time\n";
        return true;
    }

private:
    bool take(eng::World& world, const std::string& file, std::string* why) {
        try {
            if (!m_canvas) {
                m_canvas = std::make_unique<eng::OffscreenCanvas>(m_width, m_height);
                m_view = std::make_unique<eng::SceneRenderer>(m_canvas->renderer(), m_artDir, m_font, &world.trace());
                m_view->setDiskCache(m_artCache);
            }
            eng::Viewport shown = world.viewport();
            world.setViewport(eng::Viewport::fit(static_cast<float>(m_width), static_cast<float>(m_height)));
            m_view->draw(world);
            world.setViewport(shown);
        } catch (const std::exception& e) {
            *why = e.what();
            return false;
        }
        return m_canvas->savePng(file, why);
    }

    std::vector<std::pair<double, std::string>> m_shots;
    std::size_t m_next = 0;
    int m_width, m_height;
    fs::path m_artDir, m_font;
    eng::ArtDiskCache* m_artCache;
    std::unique_ptr<eng::OffscreenCanvas> m_canvas;
    std::unique_ptr<eng::SceneRenderer> m_view;
};

/// What a scene becoming current sets: the flag for the display, the count for the autoplay.
struct SceneStarts {
    bool changed = false;
    std::uint64_t count = 0;
};

/// Whether the run has reached its end: --seconds when given (a walkthrough stops there, done
/// or not, and one done earlier lets the game run on to it), else the walkthrough's last action,
/// else the last screenshot. A run with none of them goes on.
bool reachedEnd(const Options& o, const eng::World& world, const WalkthroughPlayer* player, const Screenshots& shots) {
    if (o.seconds) return world.time() + kTimeSlack >= *o.seconds;
    if (player) return player->finished();
    return shots.any() && shots.allTaken();
}

/// Handles the window's events. False when no frame is to run now: the window closed (then
/// `quit` is set) or the app is in the background.
bool pumpWindow(Display& d, const eng::AppLifecycle& lifecycle, int awayWaitMs, eng::World& world,
                eng::FrameClock& clock, bool* backHeld, bool* quit) {
    eng::Window::Events ev = d.window->pollEvents(world);
    if (ev.quit) {
        *quit = true;
        return false;
    }
    // Textures are rasterised for the drawing size, so a new size needs new ones too.
    if (ev.texturesLost || ev.resized) d.view->invalidate();
    if (lifecycle.inBackground()) {
#ifndef __EMSCRIPTEN__
        d.window->waitForEvents(awayWaitMs);  // the browser stops sending frames by itself
#else
        (void)awayWaitMs;
#endif
        clock.restart();  // the time away is no frame time
        d.window->restartPacing();
        return false;
    }
    *backHeld = ev.backHeld;
    return true;
}

/// A walkthrough goes on while the app is away, so that it can bring it back; the game itself
/// does not advance. False once the walkthrough gave up.
bool stepAway(eng::World& world, WalkthroughPlayer* player, float dt) {
    world.audio().reportChanges(world.trace());
    if (!player) return true;
    if (player->step(world, dt)) return true;
    std::cerr << player->failure() << "\n";
    return false;
}

/// Trace lines go to standard output with --trace; without it only errors show, on standard
/// error. `starts` is updated whenever a scene becomes current.
void setTraceSink(eng::World& world, bool trace, SceneStarts& starts) {
    eng::Trace::Sink sink = printTrace;
    if (!trace)
        sink = [](double, std::string_view kind, std::string_view text) {
            if (kind == "error") std::cerr << text << "\n";
        };
    world.trace().setSink([&starts, sink](double t, std::string_view kind, std::string_view text) {
        if (kind == "scene") starts.changed = true, ++starts.count;
        sink(t, kind, text);
    });
}

/// Opens the window, its renderer and the sound device. Nothing, after one line on standard
/// error, when there is no window to be had.
std::optional<Display> openDisplay(const Options& o, eng::World& world, Backends& backends, const fs::path& scenesDir,
                                   const fs::path& font, eng::ArtDiskCache* artCache) {
    Display d;
    try {
        d.window = std::make_unique<eng::Window>(o.width, o.height, kTitle);
    } catch (const eng::PlatformError& e) {
        std::cerr << "olive: " << e.what() << " (--headless runs without a window)\n";
        return std::nullopt;
    }
    d.view = std::make_unique<eng::SceneRenderer>(d.window->renderer(), scenesDir / "art", font, &world.trace());
    d.view->setDiskCache(artCache);
    backends.sound->open(&world.trace());
    world.addFrameStep([sound = backends.sound](eng::World&, float dt) { sound->update(dt); });
    return d;
}

}  // namespace

fs::path findScenesDir() {
    std::error_code ec;
    fs::path dir = executableDir();
    if (!dir.empty() && fs::is_directory(dir / "scenes", ec)) return dir / "scenes";
    return fs::current_path() / "scenes";
}

fs::path findFontFile() {
    std::error_code ec;
    fs::path beside = executableDir() / "fonts" / "Andika-Regular.ttf";
    if (fs::is_regular_file(beside, ec)) return beside;
    return "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
}

/// Everything one run of the game holds, in the order it is built (and taken down backwards).
struct Session::Parts {
    Options o;
    std::optional<WalkthroughPlayer> player;
    fs::path scenesDir;
    eng::BehaviourRegistry registry;
    std::unique_ptr<eng::FileSceneLibrary> scenes;
    Backends backends;
    eng::Preferences prefs;
    std::unique_ptr<eng::World> world;
    SceneStarts starts;  // a new scene's art is rasterised before its first frame shows
    bool holding = false;  // a new scene's first frame waits for its art
    long shown = 0;  // pictures shown so far
    bool holdingFirst = false;  // ... and it is the game's first scene, behind a plain card
    bool adsInstalled = false;
    std::unique_ptr<eng::AppLifecycle> lifecycle;
    std::unique_ptr<eng::ArtDiskCache> artCache;  // art rasterised by an earlier run
    std::optional<Display> display;
    std::unique_ptr<Screenshots> shots;
    std::optional<Autoplay> autoplay;
    eng::FrameClock clock;
    FrameLog frameLog;

    ~Parts() {
        autoplay.reset();
        shots.reset();
        display.reset();
        lifecycle.reset();
        if (adsInstalled) frontend::ads::uninstall(*world);  // before the world it is attached to goes
        world.reset();
    }
};

Session::Session() : m(std::make_unique<Parts>()) {}
Session::~Session() = default;

eng::World& Session::world() { return *m->world; }

long Session::picturesShown() const { return m->shown; }

bool Session::showsTheScene() const { return m->shown > 0 && !m->holding; }

std::optional<int> Session::start(const Options& o, const fs::path& prefsFile) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    eng::useSdlDataFiles();
    Parts& p = *m;
    p.o = o;
    if (!o.play.empty()) {
        try {
            p.player.emplace(loadWalkthrough(o.play), o.play);
        } catch (const eng::DataError& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    }

    p.scenesDir = findScenesDir();
    registerBehaviours(p.registry);
    p.scenes = std::make_unique<eng::FileSceneLibrary>(p.scenesDir);
    p.backends = makeBackends(o, p.scenesDir);
    p.world = std::make_unique<eng::World>(
        eng::Services{&p.registry, p.scenes.get(), p.backends.audio.get(), p.backends.platform.get(), &p.prefs});
    eng::World& world = *p.world;

    setTraceSink(world, o.trace, p.starts);
    frontend::ads::install(o.ads, world);  // the mode was checked with the options
    p.adsInstalled = true;
    if (o.scene != "mainmenu") shell::startedPastTitle(world);  // the manager comes with the title
    fs::path prefsDir = o.prefsDir.empty() ? eng::defaultPreferencesDir() : fs::path(o.prefsDir);
    p.prefs.open(prefsFile.empty() ? prefsDir / "preferences.txt" : prefsFile, &world.trace());
    frontend::SoundSwitch::applyStored(world);  // a run with the sound left off starts silent
    frontend::BreakReminder::install(world);
    p.lifecycle = std::make_unique<eng::AppLifecycle>(*p.backends.audio);
    if (p.player) p.player->setLifecycle(p.lifecycle.get());
    const std::uint64_t seed =
        o.seed.value_or(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    world.random().seed(seed);
    world.setViewport(eng::Viewport::fit(static_cast<float>(o.width), static_cast<float>(o.height)));
    eng::installAnimation(world);

    const fs::path font = findFontFile();
    if (o.artCache != "off")
        p.artCache =
            std::make_unique<eng::ArtDiskCache>(o.artCache.empty() ? eng::defaultArtCacheDir() : fs::path(o.artCache));
    if (!o.headless && !(p.display = openDisplay(o, world, p.backends, p.scenesDir, font, p.artCache.get()))) return 2;

    try {
        world.loadSceneNow(o.scene);
    } catch (const eng::DataError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    p.shots =
        std::make_unique<Screenshots>(o.screenshots, o.width, o.height, p.scenesDir / "art", font, p.artCache.get());
    if (o.autoplay) {
        Autoplay::Settings settings{p.scenesDir / "walkthroughs", static_cast<float>(o.abuse.value_or(0)), seed, {}};
        if (p.display)
            settings.textures = [view = p.display->view.get()] {
                eng::SceneRenderer::Stats s = view->stats();
                return std::pair<int, std::size_t>{s.textures, s.textureBytes};
            };
        p.autoplay.emplace(std::move(settings));
    }
    p.clock.restart();
    return std::nullopt;
}

std::optional<int> Session::frame() {
    Parts& p = *m;
    const Options& o = p.o;
    eng::World& world = *p.world;
    WalkthroughPlayer* player = p.player ? &*p.player : nullptr;
    Autoplay* autoplay = p.autoplay ? &*p.autoplay : nullptr;
    Display* display = p.display ? &*p.display : nullptr;

    const float fixedDt = o.dt ? static_cast<float>(*o.dt) : 1.0f / 60;
    p.frameLog.frameStarts();
    // A trip to the background since the last frame (SDL's app events, the browser's page
    // hidden, a walkthrough's `background`) ends what is held, with no click.
    if (p.lifecycle->takeLeaving()) {
        if (display) display->window->endEveryPress(world);
        else world.input().push({eng::PointerEvent::Type::Cancel, {}, 0});
    }
    bool backHeld = false, closed = false;
    if (display && !pumpWindow(*display, *p.lifecycle, player ? 16 : 100, world, p.clock, &backHeld, &closed)) {
        if (closed) {
            world.quit();
            return 0;
        }
        if (!stepAway(world, player, fixedDt)) return 1;
        return std::nullopt;
    }
    if (!display && p.lifecycle->inBackground()) {
        if (!stepAway(world, player, fixedDt)) return 1;
        if (!player || player->finished()) return 0;  // nothing would ever bring a headless run back
        return std::nullopt;
    }
    // A scene just started: its first frame shows once its art is made on other cores, and
    // until then the game holds still (the last picture stays), frames kept short meanwhile.
    // The autoplay holds for all of the scene's art, so it draws alike in every loop.
    if (display && p.holding) {
        if (!display->view->ready(autoplay != nullptr)) {
            p.frameLog.held(world.sceneName());
            display->window->pace();
            return std::nullopt;
        }
        p.holding = false;
        p.clock.restart();  // the time held is no game time
        if (std::exchange(p.holdingFirst, false)) {
            // The first scene's picture, as it was when its art was asked for, before any
            // time passes: a run that ends after one frame still shows it.
            display->view->draw(world);
            display->window->show();
            ++p.shown;
            p.frameLog.shown(world.sceneName());
            display->window->pace();
            return std::nullopt;
        }
    }
    // The end is judged before the walkthrough's next step, so the input of its last
    // action still gets the frame that handles it.
    if (world.quitRequested()) return 0;
    if (reachedEnd(o, world, player, *p.shots)) return p.shots->reportMissed(world.time()) ? 2 : 0;

    float dt = o.dt || !display ? fixedDt : static_cast<float>(p.clock.tick());
    if (player && !player->step(world, dt)) {
        std::cerr << player->failure() << "\n";
        return 1;
    }
    if (autoplay) autoplay->step(world, dt, p.starts.count);
    // The walkthrough sets the back key for its own frames; the keyboard's adds to that.
    if (display) world.input().setBackHeld(backHeld || ((player || autoplay) && world.input().backHeld()));
    try {
        world.advance(dt);
    } catch (const eng::DataError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    if (!p.shots->takeDue(world)) return 2;
    if (display) {
        if (std::exchange(p.starts.changed, false)) {
            // The game's very first frame has no picture before it to hold: it shows a plain
            // card while the art is made.
            display->view->warm(world, true);
            p.holding = true;
            if (p.starts.count <= 1) {
                p.holdingFirst = true;
                display->view->drawCard();
                display->window->show();
                p.frameLog.shown(world.sceneName());
                display->window->pace();
            } else {
                p.frameLog.held(world.sceneName());
            }
            return std::nullopt;
        }
        display->view->draw(world);
        // The picture waits for its time on the schedule, not the next frame's work: pictures
        // then come a period apart whatever each frame cost, and each shows its game time a
        // period after that time was taken, never sooner or later. It is drawn whole before
        // the wait, so that the time it takes to draw does not move it on the schedule.
        display->window->finishDrawing();
        p.frameLog.waits();
        display->window->pace();
        p.frameLog.waited();
        display->window->show();
        ++p.shown;
        p.frameLog.shown(world.sceneName());
    }
    return std::nullopt;
}

int run(const Options& o) {
    Session session;
    if (std::optional<int> status = session.start(o)) return *status;
    for (;;)
        if (std::optional<int> status = session.frame()) return *status;
}

}  // namespace app
