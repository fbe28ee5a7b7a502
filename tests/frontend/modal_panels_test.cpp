// Every modal panel of the title screen holds every press while it shows: presses behind it
// (on the buttons under it, at the corners, on the banner) reach nothing but the panel's
// dimmer, and closing it gives back exactly what was enabled before.

#include <functional>

#include "engine/core/button.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/frontend/gate_taps.h"

namespace test {
namespace {

class ModalPanelTest : public FrontendTest {
public:
    using FrontendTest::t;
    using FrontendTest::tap;
    void press(eng::Vec2 p) {
        t->pointer(eng::PointerEvent::Type::Down, p.x, p.y);
        t->frame(kDt);
        t->pointer(eng::PointerEvent::Type::Up, p.x, p.y);
        t->frame(kDt);
    }
    void back() {
        t->world.input().setBackHeld(true);
        frames(2);
        t->world.input().setBackHeld(false);
        frames(30);
    }
    bool enabled(const std::string& name) { return t->get(name).behaviour<eng::Button>()->enabled(); }
};

// Points behind the panels: the buttons of the title screen and of the consent panel, the four
// corners of the view and the banner strip along its top.
const std::vector<std::pair<const char*, eng::Vec2>> kBehind = {
    {"Play", {0.22f, -1.47f}},       {"privacybtn", {-5.0f, -2.55f}}, {"SoundSwitch", {5.0f, -2.55f}},
    {"Accept", {-1.6f, -2.15f}},     {"Decline", {1.6f, -2.15f}},     {"below Yes", {-1.55f, -1.6f}},
    {"top left", {-5.6f, 3.1f}},     {"top right", {5.6f, 3.1f}},     {"bottom left", {-5.6f, -3.1f}},
    {"bottom right", {5.6f, -3.1f}}, {"banner", {0.0f, 2.85f}},
};

TEST_F(ModalPanelTest, PressesBehindEveryPanelReachOnlyItsDimmer) {
    const std::map<std::string, int> later = {{"PRIVACY", 1}, {"ConsentSet", 1}};
    struct Row {
        const char* panel;  // the panel's own object, which the dimmer's presses reach
        std::map<std::string, int> stored;
        std::function<void(ModalPanelTest&)> open;
    };
    const Row rows[] = {
        {"PrivacyNotice", {}, [](ModalPanelTest&) {}},
        {"GatePanel", {{"PRIVACY", 1}}, [](ModalPanelTest&) {}},  // the "For grown-ups" step
        {"ConsentPanel", {{"PRIVACY", 1}}, [](ModalPanelTest& f) { answerGate(*f.t); }},
        {"PrivacyPolicy", later, [](ModalPanelTest& f) { f.tap("privacybtn"); }},
        {"ExitDialog", later, [](ModalPanelTest& f) { f.back(); }},
        // The back key over the advertising choice: the dialog's dimmer holds the choice too.
        {"ExitDialog",
         {{"PRIVACY", 1}},
         [](ModalPanelTest& f) {
             answerGate(*f.t);
             f.back();
         }},
        {"GatePanel", later, [](ModalPanelTest& f) { f.tap("GrownUps"); }},
        {"CornerPanel", later, [](ModalPanelTest& f) { f.t->world.sendMessage(f.t->get("ParentsCorner"), "Open"); }},
        {"ConsentPolicy", later,
         [](ModalPanelTest& f) {
             f.t->world.sendMessage(f.t->get("ParentsCorner"), "Open");
             f.tap("CornerPolicy");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.panel) + (r.stored.count("ConsentSet") ? "" : " (choice pending)"));
        title(r.stored);
        frames(200);  // Play has slid in
        r.open(*this);
        ASSERT_EQ(t->world.topModal(), &t->get(r.panel));
        std::map<std::string, bool> before;
        for (const char* b : {"Play", "privacybtn", "SoundSwitch"}) before[b] = enabled(b);
        eng::Object& panel = t->get(r.panel);
        for (auto& [what, at] : kBehind) {
            SCOPED_TRACE(what);
            eng::Object* hit = t->world.hitTest(at);
            ASSERT_NE(hit, nullptr);
            if (hit != &panel) {  // one of the panel's own buttons lies there
                EXPECT_EQ(hit->parent() == &panel || (hit->parent() && hit->parent()->parent() == &panel), true)
                    << hit->name();
                continue;
            }
            t->lines.clear();
            press(at);
            EXPECT_EQ(t->of("press"), std::vector<std::string>{r.panel});
            EXPECT_EQ(t->of("pref"), std::vector<std::string>{}) << "nothing behind stored a choice";
        }
        EXPECT_TRUE(t->of("link").empty());
        EXPECT_FALSE(t->world.quitRequested());
        EXPECT_EQ(t->world.topModal(), &t->get(r.panel)) << "the panel is still the one on top";
        for (auto& [b, was] : before) EXPECT_EQ(enabled(b), was) << b;
        TearDown();
        SetUp();
    }
}

TEST_F(ModalPanelTest, ClosingAPanelGivesBackExactlyWhatWasEnabled) {
    struct Row {
        const char* state;
        bool loading;  // Play was pressed first: it is off and must stay off
        const char* open;
        const char* close;
    };
    for (const Row& r :
         {Row{"exit dialog, idle", false, "back", "ExitNo"}, Row{"exit dialog, loading", true, "back", "ExitNo"},
          Row{"policy, idle", false, "privacybtn", "PolicyOk"}}) {
        SCOPED_TRACE(r.state);
        title({{"PRIVACY", 1}, {"ConsentSet", 1}});
        frames(200);
        if (r.loading) tap("Play");
        bool play = enabled("Play"), privacy = enabled("privacybtn");
        if (std::string(r.open) == "back") back();
        else tap(r.open);
        EXPECT_FALSE(enabled("Play"));
        tap(r.close);
        frames(30);
        EXPECT_EQ(t->world.topModal(), nullptr);
        EXPECT_EQ(enabled("Play"), play);
        EXPECT_EQ(enabled("privacybtn"), privacy);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace test
