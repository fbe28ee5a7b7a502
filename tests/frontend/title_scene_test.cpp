// The title scene "mainmenu" as a parent meets it: first run, later runs with and without
// network, the back key in every state, Play and the loading bar. Driven through the real
// scene data with a fixed frame time.

#include "frontend/mainmenu.h"

#include "engine/core/button.h"
#include "engine/core/errors.h"
#include "frontend/mob_ads_network.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/frontend/gate_taps.h"

namespace test {
namespace {

using frontend::ads::AdKind;

class TitleSceneTest : public FrontendTest {
protected:
    bool active(const std::string& name) {
        for (eng::Object* o : t->world.objects())
            if (o->name() == name) return o->activeInHierarchy();
        return false;
    }
    bool buttonEnabled(const std::string& name) { return t->get(name).behaviour<eng::Button>()->enabled(); }
    bool loading() { return active("Loading"); }
    float dialogX() { return t->get("ExitDialog").position().x; }
    void holdBack(int frameCount) {
        t->world.input().setBackHeld(true);
        frames(frameCount);
        t->world.input().setBackHeld(false);
        frames(30);
    }
    /// Lets the SDK finish initializing, then the events come in.
    void sdkReady() {
        sdk->finishInitialize();
        frames(2);
    }
};

// A first run: the notice, then the "For grown-ups" step; a child who closes its gate plays on,
// and nothing of the advertising starts, online or not.
TEST_F(TitleSceneTest, FirstRunOkLeadsToTheGrownUpsStepAndAChildPlaysOnWithoutAdvertising) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        title({}, online);
        EXPECT_TRUE(active("PrivacyNotice"));
        EXPECT_FALSE(active("ConsentPanel"));
        EXPECT_EQ(count("log", "Not initialize"), online ? 1 : 0);
        frames(240);
        // The notice takes every touch; even a call that got through would do nothing.
        EXPECT_NE(t->world.hitTest({-5.0f, -2.55f})->name(), "privacybtn");
        t->world.sendMessage(t->get("MainMenu"), "PlayBtn");
        t->world.sendMessage(t->get("MainMenu"), "privacyBtn");
        EXPECT_FALSE(loading());
        EXPECT_FALSE(active("PrivacyPolicy"));

        tap("NoticeOk");
        EXPECT_FALSE(active("PrivacyNotice"));
        EXPECT_EQ(t->prefs.get(eng::settings::privacy), 1);
        EXPECT_FALSE(t->prefs.has(eng::settings::consent))
            << "closing the notice is no answer to the advertising choice";
        frontend::ParentalGate* gate = openGate(*t);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->object().name(), "ConsentGate");
        EXPECT_FALSE(active("ConsentPanel")) << "the choice waits behind the gate";
        tap("GateCancel");
        EXPECT_EQ(openGate(*t), nullptr);
        frames(120);
        tap("Play");
        EXPECT_TRUE(loading());
        EXPECT_EQ(sdk->initializeCalls, 0);
        EXPECT_EQ(t->of("ad"), std::vector<std::string>{}) << "no request before a grown-up's answer";
        EXPECT_FALSE(t->prefs.has(eng::settings::consent));
        TearDown();
        SetUp();
    }
}

TEST_F(TitleSceneTest, FirstRunAGrownUpPassesTheGateAndAnswersTheChoice) {
    title();
    tap("NoticeOk");
    ASSERT_TRUE(answerGate(*t));
    EXPECT_TRUE(active("ConsentPanel"));
    EXPECT_EQ(sdk->initializeCalls, 0);
    tap("ConsentDecline");
    EXPECT_FALSE(active("ConsentPanel"));
    EXPECT_EQ(t->prefs.get(eng::settings::consent), 0);
    EXPECT_EQ(sdk->initializeCalls, 1);
    EXPECT_FALSE(sdk->lastConsent);
    sdkReady();
    EXPECT_EQ(sdk->lastLoad(AdKind::Interstitial)->request.extras.count("npa"), 1u);
}

// A later run with no answer yet asks at the first title start only, not at every Home.
TEST_F(TitleSceneTest, ALaterRunWithoutAnAnswerAsksOnceAndThePanelOffersThePolicy) {
    title({{"PRIVACY", 1}});
    ASSERT_NE(openGate(*t), nullptr);
    tap("GateCancel");
    t->world.loadSceneNow("mainmenu");
    frames(2);
    EXPECT_EQ(openGate(*t), nullptr);
    EXPECT_EQ(sdk->initializeCalls, 0);
    TearDown();
    SetUp();

    title({{"PRIVACY", 1}});
    frames(200);
    ASSERT_TRUE(answerGate(*t));
    ASSERT_TRUE(active("ConsentPanel"));
    tap("ConsentShowPolicy");
    EXPECT_TRUE(active("ConsentPolicy"));
    EXPECT_EQ(t->world.topModal(), &t->get("ConsentPolicy"));
    // The choice waits under the policy, out of reach, until OK.
    EXPECT_EQ(t->world.hitTest({-1.6f, -1.98f}), &t->get("ConsentPolicy"));
    tap("ConsentPolicyOk");
    EXPECT_FALSE(active("ConsentPolicy"));
    EXPECT_TRUE(active("ConsentPanel"));
    EXPECT_FALSE(t->prefs.has(eng::settings::consent)) << "reading the policy is no answer";
    tap("ConsentAccept");
    EXPECT_EQ(t->prefs.get(eng::settings::consent), 1);
    EXPECT_FALSE(active("ConsentPanel"));
    EXPECT_TRUE(sdk->lastConsent);
}

// The SDK draws its banner over everything: it hides while a panel or its dimmer shows.
TEST_F(TitleSceneTest, TheBannerNeverShowsOverAPanel) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    sdk->answer = frontend::ads::RecordingAdSdk::Answer::Fill;
    sdkReady();
    frames(200);
    t->lines.clear();
    tap("privacybtn");
    EXPECT_EQ(t->of("ad"), std::vector<std::string>{"banner hide"});
    tap("PolicyOk");
    frames(1);
    EXPECT_EQ(t->of("ad"), (std::vector<std::string>{"banner hide", "banner show"}));
    tap("GrownUps");
    EXPECT_EQ(t->of("ad").back(), "banner hide");
    tap("GateCancel");
    frames(1);
    EXPECT_EQ(t->of("ad").back(), "banner show");
}

TEST_F(TitleSceneTest, LaterRunOnlineShowsTheBannerAndStartsTheManagerOnce) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    EXPECT_FALSE(active("PrivacyNotice"));
    EXPECT_FALSE(active("ConsentPanel"));
    EXPECT_EQ(count("log", "initialize"), 1);
    EXPECT_EQ(count("pref", "PRIVACY 1"), 1);
    EXPECT_TRUE(sdk->lastConsent);
    sdkReady();
    ASSERT_EQ(sdk->unitsLoaded(AdKind::Banner).size(), 1u);

    // Home from the closing scene brings the title back within the same run.
    int calls = sdk->initializeCalls;
    t->world.loadSceneNow("mainmenu");
    frames(2);
    EXPECT_EQ(sdk->initializeCalls, calls);
    EXPECT_EQ(count("log", "initialize"), 1);
    EXPECT_EQ(count("ad", "banner show"), 1);
    EXPECT_EQ(sdk->unitsLoaded(AdKind::Banner).size(), 1u);
    EXPECT_TRUE(frontend::MobAdsNetwork::kept(t->world)->initialized);
}

TEST_F(TitleSceneTest, LaterRunOfflineShowsNoBannerAndWritesNoPrivacy) {
    title({{"PRIVACY", 1}, {"ConsentSet", 0}}, false);
    sdkReady();
    EXPECT_EQ(count("pref", "PRIVACY 1"), 0);
    EXPECT_EQ(count("log", "initialize"), 0);
    EXPECT_EQ(count("log", "Not initialize"), 0);
    EXPECT_EQ(count("ad", "banner show"), 0);
    frames(240);
    tap("Play");
    EXPECT_TRUE(loading());
}

TEST_F(TitleSceneTest, TheTitleAndThenPlaySlideIn) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    frames(70);
    EXPECT_NEAR(t->get("Title").position().x, -1.21f, 1e-3);
    EXPECT_NEAR(t->get("Title").position().y, 0.86f, 1e-3);
    EXPECT_LT(t->get("Play").position().y, -3.2f);  // still waiting below the view
    frames(120);
    EXPECT_NEAR(t->get("Play").position().x, 0.22f, 1e-3);
    EXPECT_NEAR(t->get("Play").position().y, -1.47f, 1e-3);
}

TEST_F(TitleSceneTest, BackKeyInEveryTitleState) {
    enum class Enter { Nothing, Policy, Play };
    struct Row {
        const char* state;
        std::map<std::string, int> stored;
        Enter enter;
        bool opens;
    };
    for (const Row& c : {Row{"notice shown", {}, Enter::Nothing, false},
                         Row{"idle", {{"PRIVACY", 1}, {"ConsentSet", 1}}, Enter::Nothing, true},
                         Row{"policy open", {{"PRIVACY", 1}, {"ConsentSet", 1}}, Enter::Policy, false},
                         Row{"loading", {{"PRIVACY", 1}, {"ConsentSet", 1}}, Enter::Play, true}}) {
        SCOPED_TRACE(c.state);
        title(c.stored);
        frames(200);
        if (c.enter == Enter::Policy) tap("privacybtn");
        if (c.enter == Enter::Play) tap("Play");
        float before = dialogX();
        holdBack(45);  // held for many frames: one slide, not a restarted one
        if (!c.opens) {
            EXPECT_FLOAT_EQ(dialogX(), before);
        } else {
            EXPECT_NEAR(dialogX(), 0, 1e-3);
            EXPECT_FALSE(buttonEnabled("Play"));
            EXPECT_FALSE(buttonEnabled("privacybtn"));
        }
        if (std::string(c.state) == "loading") {
            EXPECT_TRUE(loading());
        } else if (c.opens) {
            tap("ExitNo");
            frames(30);
            EXPECT_NEAR(dialogX(), 10, 1e-3);
            EXPECT_TRUE(buttonEnabled("Play"));
            EXPECT_TRUE(buttonEnabled("privacybtn"));
            holdBack(1);  // and it opens again at once
            EXPECT_NEAR(dialogX(), 0, 1e-3);
            tap("ExitYes");
            EXPECT_TRUE(t->world.quitRequested());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TitleSceneTest, PolicyPanelTakesTheButtonsAwayUntilOk) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    frames(200);
    tap("privacybtn");
    EXPECT_TRUE(active("PrivacyPolicy"));
    EXPECT_FALSE(buttonEnabled("Play"));
    EXPECT_FALSE(frontend::ExitDialog::exitcheck(t->world));
    tap("PolicyOk");
    EXPECT_FALSE(active("PrivacyPolicy"));
    EXPECT_TRUE(buttonEnabled("Play"));
    EXPECT_TRUE(buttonEnabled("privacybtn"));
    EXPECT_TRUE(frontend::ExitDialog::exitcheck(t->world));
    EXPECT_EQ(t->prefs.get(eng::settings::privacy), 1);
}

TEST_F(TitleSceneTest, PlayRunsTheBarOnceThenHidesTheBannerAndShowsAnInterstitial) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    sdk->answer = frontend::ads::RecordingAdSdk::Answer::Fill;
    sdkReady();
    frames(200);
    tap("Play");
    EXPECT_TRUE(loading());
    EXPECT_FALSE(buttonEnabled("Play"));
    // About 3.3 s; the next scene is asked for on the frame after the bar passes its end. The
    // "farming" scene may not be in the tree yet, so its load is allowed to fail here.
    bool switched = false;
    for (int i = 0; i < 300 && !switched; ++i) {
        try {
            t->frame(kDt);
        } catch (const eng::DataError&) {
            switched = true;
        }
        switched = switched || t->world.sceneName() == "farming";
    }
    EXPECT_TRUE(switched);
    EXPECT_EQ(count("ad", "banner hide"), 1);
    EXPECT_EQ(count("ad", "interstitial show"), 1);
}

TEST_F(TitleSceneTest, SoundSwitchIsRememberedAcrossRuns) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    tap("SoundSwitch");
    EXPECT_EQ(t->prefs.get(eng::settings::sound), 0);
    EXPECT_EQ(t->get("SoundSwitch").get<eng::Sprite>()->image, "off");
    TearDown();
    SetUp();
    title({{"PRIVACY", 1}, {"ConsentSet", 1}, {"sound", 0}});
    EXPECT_EQ(t->get("SoundSwitch").get<eng::Sprite>()->image, "off");
}

TEST_F(TitleSceneTest, EveryButtonIsLargeEnoughAndClearOfTheBanner) {
    title({{"PRIVACY", 1}, {"ConsentSet", 1}});
    auto inPanel = [](const eng::Object* o) {
        for (; o; o = o->parent())
            if (o->get<eng::Modal>()) return true;
        return false;
    };
    for (eng::Object* o : t->world.objects()) {
        if (!o->behaviour<eng::Button>()) continue;
        SCOPED_TRACE(o->name());
        auto* c = o->get<eng::Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_GE(c->size.x * o->localScale().x, 0.9f);
        EXPECT_GE(c->size.y * o->localScale().y, 0.9f);
        // Where the button rests once shown; the exit dialog's rest is at x 0.
        float y = o->name() == "Play" ? -1.47f : o->position().y;
        if (!inPanel(o)) {  // the banner hides under panels
            EXPECT_LT(y + c->size.y / 2, 3.2f - 0.7f);
        }
    }
}

}  // namespace
}  // namespace test
