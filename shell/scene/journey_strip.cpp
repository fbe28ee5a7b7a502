#include "shell/scene/journey_strip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"
#include "shell/services/journey.h"

namespace shell {

namespace {

constexpr float kSlotSpacing = 0.78f;  // world units between two slots
constexpr float kOliveY = 0.38f;  // the olive stands on the top of its station
constexpr float kBelowTop = 0.64f;  // world units from the screen's top edge to the strip's middle
constexpr float kHopHeight = 0.38f;
constexpr float kAheadAlpha = 0.42f;  // a station not reached yet is faint
constexpr float kBoardHalfHeight = 0.48f;  // world units
constexpr float kBannerTolerance = 0.1f;  // world units of the board's edge that may lie under a banner

float easeOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }

}  // namespace

void JourneyStrip::fields(eng::Fields<JourneyStrip>& f) {
    f.add("row", &JourneyStrip::row).add("olive", &JourneyStrip::olive).add("title", &JourneyStrip::title);
}

float JourneyStrip::slotX(int slot) { return (static_cast<float>(slot) - Journey::kStations / 2.0f) * kSlotSpacing; }

void JourneyStrip::Start() {
    keepToTop();
    m_hops = Journey::arrive(world());
    if (title) {
        showStored();
        row->setLocalPosition({0, kShownY, 0});
        return;
    }
    row->setActive(false);
    if (m_hops.empty()) return;
    m_from = m_hops.front();
    light(m_from);
    olive->setLocalPosition({slotX(m_from), kOliveY, 0});
    row->setLocalPosition({0, kHiddenY, 0});
}

// The strip keeps to the top edge of the screen, which lies above the view on a tall screen.
void JourneyStrip::keepToTop() {
    const eng::Viewport& v = world().viewport();
    float top = world().viewHalfHeight() * (v.safeHeight > 0 ? v.height / v.safeHeight : 1.0f);
    eng::Vec3 at = object().localPosition();
    object().setLocalPosition({at.x, top - kBelowTop, at.z});
}

// The strip may touch the banner's edge a little: only a real overlap counts. Heights are
// from the camera's centre, where the strip's object sits.
bool JourneyStrip::underBanner() const {
    if (coveredTop <= 0) return false;
    const eng::Viewport& v = world().viewport();
    float top = world().viewHalfHeight() * (v.safeHeight > 0 ? v.height / v.safeHeight : 1.0f);
    float middle = object().localPosition().y;
    float overlap = std::min(middle + kBoardHalfHeight, top) - std::max(middle - kBoardHalfHeight, top - coveredTop);
    return overlap > kBannerTolerance;
}

void JourneyStrip::Update() {
    keepToTop();
    bool underPanel = world().topModal() != nullptr;
    if (title) {
        row->setActive(!underPanel && !underBanner());
        showStored();
        return;
    }
    if (m_hops.empty()) return;
    m_t += deltaTime();
    const int hops = static_cast<int>(m_hops.size());
    const float end = showSeconds(hops);
    if (m_t >= end) {
        row->setActive(false);
        m_hops.clear();
        return;
    }
    row->setActive(!underPanel);

    // Each hop begins on its own frame, whatever the frame time: its line, its sound, its light.
    while (m_hopsDone < hops && m_t >= kSlideSeconds + static_cast<float>(m_hopsDone) * kHopEvery) {
        int station = m_hops[static_cast<std::size_t>(m_hopsDone)];
        world().trace().write("journey", Journey::kStationNames[static_cast<std::size_t>(station)]);
        playSound(world(), "journeyhop");
        ++m_hopsDone;
        light(station + 1);
    }
    float in = std::clamp(m_t / kSlideSeconds, 0.0f, 1.0f);
    float out = std::clamp((end - m_t) / kSlideSeconds, 0.0f, 1.0f);
    float shown = easeOut(std::min(in, out));
    row->setLocalPosition({0, kHiddenY + (kShownY - kHiddenY) * shown, 0});
    placeOlive(m_t - kSlideSeconds);
}

// The title follows the store, so that "Start afresh" in the parents' corner shows at once.
void JourneyStrip::showStored() {
    int done = Journey::load(world()).station;
    if (done == m_from && m_lit) return;
    light(done);
    m_from = done;
    m_lit = true;
    olive->setLocalPosition({slotX(done), kOliveY, 0});
}

void JourneyStrip::placeOlive(float t) {
    int hop = std::clamp(static_cast<int>(std::floor(t / kHopEvery)), 0, static_cast<int>(m_hops.size()) - 1);
    float u = t < 0 ? 0 : std::clamp((t - static_cast<float>(hop) * kHopEvery) / kHopSeconds, 0.0f, 1.0f);
    float from = slotX(m_from + hop), to = slotX(m_from + hop + 1);
    float pi = 3.14159265f;
    olive->setLocalPosition({from + (to - from) * u, kOliveY + kHopHeight * std::sin(pi * u), 0});
}

void JourneyStrip::light(int stationsDone) {
    for (int i = 1; i <= Journey::kStations; ++i) {
        eng::Object* station = nullptr;
        for (eng::ObjectId id : row->children())
            if (eng::Object* c = world().get(id); c && c->name() == "Station" + std::to_string(i)) station = c;
        if (!station) throw eng::MissingObject("Station" + std::to_string(i));
        auto& sprite = component<eng::Sprite>(*station, "sprite");
        sprite.color.a = i <= stationsDone ? 1.0f : kAheadAlpha;
        float grow = i == stationsDone && !title ? 1.15f : 1.0f;
        station->setLocalScale({grow, grow, 1});
    }
}

}  // namespace shell
