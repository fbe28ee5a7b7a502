#pragma once
// The app's trips to the background. Phones send SDL_APP_* events and may suspend the app
// right after, before the main loop polls again, so they are handled in an SDL event watch as
// SDL delivers them (possibly on another thread): the sound backend is told at once (the
// background is one of its reasons to be silent), and the main loop stops advancing game time
// while inBackground() is true. Headless runs have one too, without any SDL events: `send`
// plays the pair of events a trip away or back brings, through the same handling.

#include <atomic>

union SDL_Event;

namespace eng {

class Audio;

class AppLifecycle {
public:
    /// Starts watching SDL's events; `audio` must outlive this object.
    explicit AppLifecycle(Audio& audio);
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    bool inBackground() const { return m_background.load(); }
    /// True once after each trip to the background began: the main loop then ends every press
    /// without a click (a finger lifted while the app was away never reports its release). SDL's
    /// events and `send` both come here, so a walkthrough's trip away is a phone's.
    bool takeLeaving() { return m_leaving.exchange(false); }
    /// Reacts to one event; true when it was a lifecycle event. The watch calls it.
    bool handle(const SDL_Event& e);
    /// The app goes to the background (true) or comes back, as SDL's two events of each say.
    void send(bool toBackground);

private:
    static int watch(void* self, SDL_Event* e);

    Audio& m_audio;
    std::atomic<bool> m_background{false};
    std::atomic<bool> m_leaving{false};
};

}  // namespace eng
