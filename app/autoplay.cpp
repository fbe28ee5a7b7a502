#include "app/autoplay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/physics.h"
#include "engine/core/riddle.h"
#include "engine/core/scheduler.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace app {

namespace {

/// The resident memory of this process in kilobytes (0 where /proc is not to be had).
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4;
}

bool waitsOn(const Action& a, const std::string& name) {
    using K = Action::Kind;
    return (a.kind == K::Tap || a.kind == K::UntilEnabled || a.kind == K::Answer) && a.name == name;
}

/// The grown-ups' gate in front of the consent question: the autoplay answers it as the
/// grown-up setting the game up would, so the advertising starts as in a real first run.
constexpr const char* kConsentGate = "ConsentGate";

bool asks(eng::World& world, const std::string& name) {
    eng::Object* o = resolveName(world, name);
    if (!o) return false;
    for (auto& b : o->behaviours())
        if (auto* riddle = dynamic_cast<const eng::Riddle*>(b.get()); riddle && !riddle->answerTaps().empty())
            return true;
    return false;
}

/// True when `button` can be pressed and a press at its centre would reach it: in the view and
/// frontmost there. Dialogs wait off the view until they are wanted.
bool showing(eng::World& world, const eng::Object* button) {
    if (!usable(button)) return false;
    eng::Vec3 c = button->position();
    if (auto* col = button->get<eng::Collider>()) c = eng::worldBox(*button, *col).center;
    eng::Vec2 s = world.worldToScreen(c);
    if (!world.viewport().safe(s)) return false;
    return world.hitTest({c.x, c.y}) == button;
}

}  // namespace

Autoplay::Autoplay(Settings settings) : m_settings(std::move(settings)) {}

const std::vector<std::string>& Autoplay::popUpButtons() {
    static const std::vector<std::string> buttons{
        "NoticeOk",  // the privacy notice of a first run
        "ConsentAccept",  // the consent panel that follows it
        "TestAdClose",  // a full-screen test advertisement
        "ExitNo",  // the exit dialog (the back key on the title screen)
        "PolicyOk",  // the privacy policy panel
        "RateUsNo",  // the rate-us box
        "GateCancel",  // the grown-ups' gate
        "ConsentPolicyOk",  // the privacy policy opened from the consent panel or the corner
        "CornerClose",  // the parents' corner
    };
    return buttons;
}

std::vector<Action> Autoplay::adapt(std::vector<Action> script, const std::string& scene, int visit) {
    auto& buttons = popUpButtons();
    std::erase_if(script, [&](const Action& a) {
        return waitsOn(a, kConsentGate) ||
               std::any_of(buttons.begin(), buttons.end(), [&](const std::string& b) { return waitsOn(a, b); });
    });
    if (scene == "final" && visit % 2 == 0)
        for (Action& a : script) {
            if (a.name == "Home") a.name = "Replay";
            if (a.kind == Action::Kind::UntilScene && a.name == "mainmenu") a.name = "farming";
        }
    return script;
}

void Autoplay::startScene(eng::World& world) {
    m_scene = world.sceneName();
    int visit = ++m_visits[m_scene];
    std::ostringstream counts;
    counts << m_scene << " objects=" << world.objectCount() << " tweens=" << world.tweens().count()
           << " calls=" << world.scheduler().pendingCalls() << " routines=" << world.scheduler().routines();
    auto [textures, textureBytes] = m_settings.textures ? m_settings.textures() : std::pair<int, std::size_t>{0, 0};
    counts << " textures=" << textures << " texture_kb=" << (textureBytes + 1023) / 1024 << " rss_kb=" << residentKb();
    world.trace().write("autoplay", counts.str());

    m_player.reset();
    m_popUp.reset();
    m_script.reset();
    m_inScene = m_idle = 0;
    m_reported = false;
    std::filesystem::path file = m_settings.walkthroughs / (m_scene + ".play");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        world.trace().error("autoplay: scene " + m_scene + " has no walkthrough (" + file.string() + "); waiting");
    } else {
        try {
            m_script = adapt(loadWalkthrough(file.string()), m_scene, visit);
        } catch (const eng::DataError& e) {
            world.trace().error(std::string("autoplay: ") + e.what() + "; waiting");
        }
    }
    if (m_settings.abuseSeconds > 0) {
        m_random.emplace(m_settings.seed * 1000003u + m_seenStarts);
        m_abuseLeft = m_settings.abuseSeconds;
    }
    startScript(world, m_settings.abuseSeconds > 0);
}

void Autoplay::startScript(eng::World& world, bool lenient) {
    (void)world;
    m_lenient = lenient;
    m_player.reset();
    if (!m_script) return;
    m_player.emplace(*m_script, (m_settings.walkthroughs / (m_scene + ".play")).string());
    m_player->setDragWay(DragWay::Alternate);  // a drag, then two taps, and so on
    if (lenient) m_player->setPatience(kLenientWait, true);
}

bool Autoplay::answerPopUp(eng::World& world, float dt) {
    if (!m_popUp && asks(world, kConsentGate)) {
        std::string answer = "answer ";  // appended: GCC 12 warns wrongly about "answer " + ...
        answer.append(kConsentGate).append("\n");
        m_popUp.emplace(parseWalkthrough(answer, "autoplay"), "autoplay");
        m_popUp->setPatience(1, true);
    }
    if (!m_popUp)
        for (const std::string& name : popUpButtons()) {
            // The break screen's gate is the scene's own task: its walkthrough passes it.
            if (m_scene == "break" && name == "GateCancel") continue;
            if (showing(world, resolveName(world, name))) {
                m_popUp.emplace(parseWalkthrough("tap " + name + "\n", "autoplay"), "autoplay");
                m_popUp->setPatience(1, true);
                break;
            }
        }
    if (!m_popUp) return false;
    m_popUp->step(world, dt);
    if (m_popUp->finished()) m_popUp.reset();
    return true;
}

void Autoplay::playScript(eng::World& world, float dt) {
    if (!m_player) return;
    if (!m_player->step(world, dt)) {
        world.trace().error("autoplay: " + m_player->failure() + "; finishing the scene leniently");
        startScript(world, true);
        return;
    }
    if (!m_player->finished()) return;
    // The script is done and the scene has not moved on (yet): a strict script gets as long
    // as any action would, a lenient one starts again.
    m_idle += dt;
    if (!m_lenient && m_idle <= WalkthroughPlayer::kGiveUp) return;
    if (!m_lenient)
        world.trace().error("autoplay: the walkthrough of " + m_scene +
                            " ended but the scene did not move on; finishing it leniently");
    m_idle = 0;
    startScript(world, true);
}

void Autoplay::step(eng::World& world, float dt, std::uint64_t sceneStarts) {
    if (sceneStarts != m_seenStarts) {
        m_seenStarts = sceneStarts;
        startScene(world);
    }
    if (m_random && m_abuseLeft > 0) {
        m_abuseLeft -= dt;
        m_random->step(world, dt);
        if (m_abuseLeft <= 0) m_random->letGo(world);
        return;
    }
    // The clock for finishing the scene starts when the random play of the scene has ended.
    m_inScene += dt;
    if (m_lenient && m_inScene > kSceneGiveUp && !m_reported) {
        m_reported = true;
        world.trace().error("autoplay: cannot finish scene " + m_scene + " after " +
                            std::to_string(static_cast<int>(kSceneGiveUp)) +
                            (m_random ? " s after the random play" : " s"));
    }
    world.input().setBackHeld(false);
    // A pop-up is answered between the script's gestures, never in the middle of one.
    if ((!m_player || m_player->idle()) && answerPopUp(world, dt)) return;
    playScript(world, dt);
}

}  // namespace app
