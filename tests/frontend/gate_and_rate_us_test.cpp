// The rate-us box behind its grown-ups' gate, the gate's questions and a child's ways with it,
// and the test advertisements' close button.

#include <cstdio>
#include <set>
#include "engine/core/button.h"
#include "frontend/ads/test_ad_sdk.h"
#include "frontend/mob_ads_network.h"
#include "frontend/parental_gate.h"
#include "frontend/rate_us.h"

#include "tests/frontend/frontend_fixture.h"
#include "tests/frontend/gate_taps.h"

namespace test {
namespace {

// Plays touches on the rate-us box, its gate and the test advertisements, then judges the outcome
// from the objects left in the world, the stored values, the opened links and the recorded lines.
// RateUsTest's set-up leaves the box showing over a disabled Next button, so its tests begin with
// a tap on the box; the gate is then answered through gate_taps.h. The store-link and
// advertisement tests start from the plain fixture and build their own worlds, some of them a new
// one for each row. Question making is checked apart, with no world at all.
class RateUsTest : public FrontendTest {
protected:
    // The base set-up has to run first: it makes the temporary folder in which makeWorld opens the
    // preferences.
    void SetUp() override {
        FrontendTest::SetUp();
        makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
        t->build({{{"include", "shared/next"}}, {{"include", "frontend/rateus"}}});
        // Switched off here so that a later check finding Next enabled shows that something after
        // set-up turned it on again.
        t->get("Next").behaviour<eng::Button>()->setEnabled(false);
        for (eng::Object* o : t->world.objects())
            if (o->name() == "RateUsBox") o->setActive(true);
        frames(1);
    }
    // Looks only for the panel object by name, while openGate also wants a ParentalGate that
    // reports itself open. Tests use this one for presence and openGate to read the question.
    bool gateOpen() { return t->world.find("GatePanel") != nullptr; }
};

TEST_F(RateUsTest, YesReachesTheStoreOnlyAfterAGrownUpAnswers) {
    tap("RateUsYes");
    ASSERT_TRUE(gateOpen());
    EXPECT_TRUE(t->platform.openedLinks().empty());
    ASSERT_TRUE(answerGate(*t));
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(t->platform.openedLinks(), std::vector<std::string>{"market://details?id=com.olivegrove.oilfactory"});
    EXPECT_EQ(t->prefs.get(eng::settings::rated), 1);
    // The stored value must be recorded before the link. A missing pref line gives end(), which is
    // not less than anything, so the comparison fails; a missing link line would also give end(),
    // but the openedLinks check above has already caught that.
    auto prefLine = std::find(t->lines.begin(), t->lines.end(), "pref rated 1");
    auto linkLine = std::find(t->lines.begin(), t->lines.end(), "link market://details?id=com.olivegrove.oilfactory");
    EXPECT_LT(prefLine, linkLine);
    EXPECT_EQ(t->world.find("RateUsBox"), nullptr);
    EXPECT_TRUE(t->get("Next").behaviour<eng::Button>()->enabled());
}

TEST_F(RateUsTest, AWrongAnswerAsksAnewAndThreeCloseTheGate) {
    tap("RateUsYes");
    std::vector<std::string> asked;
    // Read while the gate is open, because the loop still needs the number after the last wrong
    // answer has closed it.
    const int tries = openGate(*t)->tries;
    ASSERT_EQ(tries, 3);
    for (int wrong = 1; wrong <= tries; ++wrong) {
        SCOPED_TRACE(wrong);
        frontend::ParentalGate* gate = openGate(*t);
        ASSERT_NE(gate, nullptr);
        // Copied before typing, since a wrong answer replaces the question and the old one is
        // compared with the new below.
        std::string answer = gate->question().answer;
        asked.push_back(gate->question().text);
        EXPECT_EQ(t->get("GateQuestion").get<eng::Text>()->text, asked.back());
        std::string typo = answer;
        // Changes just the last digit, so the typo keeps its length and is certain to be wrong:
        // 4071 becomes 4072, and 4079 becomes 4070.
        typo.back() = typo.back() == '9' ? '0' : static_cast<char>(typo.back() + 1);
        typeOnGate(*t, typo);
        // After the last try no gate is open and openGate returns nullptr, so there is no new
        // question to compare.
        if (wrong < tries) {
            EXPECT_NE(openGate(*t)->question().answer, answer);
        }
    }
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(t->platform.openedLinks().empty());
    EXPECT_FALSE(t->prefs.has(eng::settings::rated));
    // Opened again, it asks a question of its own and takes a right answer.
    tap("RateUsYes");
    // answerGate reads the question showing now, so nothing from the three failed rounds is
    // reused. The single link counted below is the one this pass opens.
    ASSERT_TRUE(answerGate(*t));
    EXPECT_EQ(t->platform.openedLinks().size(), 1u);
}

// A small child's ways with the gate, each played through the real input path on an open
// gate (opened again whenever three wrong answers closed it): none opens the store.
TEST_F(RateUsTest, NoChildsTouchPassesTheGate) {
    using T = eng::PointerEvent::Type;
    // One finger moving in a straight line over the given time; equal ends make it a tap or a
    // hold.
    struct Touch {
        eng::Vec2 from, to;
        float seconds;
    };
    // Reads a key's centre from the live gate, so it may be called only while the gate is open.
    auto key = [&](int d) {
        eng::Vec3 p = t->get("GateKey" + std::to_string(d)).position();
        return eng::Vec2{p.x, p.y};
    };
    // Opened before the rows are built, because key() needs the gate's keys to exist.
    tap("RateUsYes");
    std::vector<std::pair<std::string, std::vector<Touch>>> rows;
    for (float s : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
        std::vector<Touch> holds;
        for (int d = 0; d < 10; ++d) holds.push_back({key(d), key(d), s});
        holds.push_back({{0, 0.4f}, {0, 0.4f}, s});  // the typed digits
        holds.push_back({{-3.0f, 1.95f}, {-3.0f, 1.95f}, s});  // the green hand
        rows.push_back({"holds of " + std::to_string(int(s)) + " s", holds});
    }
    std::vector<Touch> everywhere;
    // A grid 0.6 apart, 19 columns by 11 rows; the limits of 5.41 and 3.01 keep the last column
    // and row despite float rounding. The four points at x 3.6 and 4.2 with y 1.8 and 2.4 are left
    // out, being within 0.6 of the close button both ways.
    for (float x = -5.4f; x <= 5.41f; x += 0.6f)
        for (float y = -3.0f; y <= 3.01f; y += 0.6f)
            if (std::abs(x - 3.62f) > 0.6f || std::abs(y - 2.32f) > 0.6f) everywhere.push_back({{x, y}, {x, y}, 0.05f});
    rows.push_back({"taps everywhere but the close button", everywhere});
    std::vector<Touch> pats;
    // Six pats on a key are more than the four digits of an answer, so they carry on into the next
    // try.
    for (int d = 0; d < 10; ++d)
        for (int i = 0; i < 6; ++i) pats.push_back({key(d), key(d), 0.05f});  // one key again and again
    for (int round = 0; round < 4; ++round)
        for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1})
            pats.push_back({key(d), key(d), 0.05f});  // along the pad
    rows.push_back({"patting the keys", pats});
    std::vector<Touch> slides{{key(1), key(5), 0.8f},
                              {key(6), key(0), 0.8f},
                              {key(1), key(0), 1.2f},
                              {key(5), key(6), 1.2f},
                              {{-5.4f, 3.0f}, {5.4f, -3.0f}, 1.5f},
                              {{-5.4f, -1.0f}, {5.4f, -1.0f}, 1.5f}};
    rows.push_back({"slides over the pad and the panel", slides});
    for (const auto& [what, touches] : rows) {
        SCOPED_TRACE(what);
        for (const Touch& touch : touches) {
            // An earlier touch may have closed the gate; without reopening it the remaining
            // touches would land on no gate and prove nothing.
            if (!gateOpen()) tap("RateUsYes");
            ASSERT_TRUE(gateOpen());
            t->pointer(T::Down, touch.from.x, touch.from.y);
            t->frame();
            for (float at = 0; at < touch.seconds; at += kDt) {
                // Runs from 0 to just under 1, so the moves stop short of the end and the Up below
                // lands exactly on it.
                float k = touch.seconds > 0 ? at / touch.seconds : 1;
                t->pointer(T::Move, touch.from.x + (touch.to.x - touch.from.x) * k,
                           touch.from.y + (touch.to.y - touch.from.y) * k);
                t->frame();
            }
            t->pointer(T::Up, touch.to.x, touch.to.y);
            t->frame();
        }
        // Checked once a row, after all its touches; the trace names the row but not the touch.
        EXPECT_TRUE(t->platform.openedLinks().empty());
        EXPECT_FALSE(t->prefs.has(eng::settings::rated));
    }
}

// The fixed seed makes the 2000 questions the same on each run, so a failure can be repeated.
TEST(GateQuestions, EveryQuestionIsNewReadsItsAnswerAndIsNoChildsRun) {
    eng::Random random(7);
    std::set<std::string> answers;
    int words = 0, sums = 0;
    for (int i = 0; i < 2000; ++i) {
        frontend::GateQuestion q = frontend::makeGateQuestion(random);
        // Fatal on purpose: the word branch below indexes four digits of the answer.
        ASSERT_EQ(q.answer.size(), 4u) << q.text;
        answers.insert(q.answer);
        int a = 0, b = 0;
        // sscanf gives 2 only when both numbers were read, which marks a sum; any other text is
        // held to the word form.
        if (std::sscanf(q.text.c_str(), "What is %d + %d?", &a, &b) == 2) {
            ++sums;
            EXPECT_EQ(std::to_string(a + b), q.answer) << q.text;
        } else {
            ++words;
            static const char* names[] = {"zero", "one", "two",   "three", "four",
                                          "five", "six", "seven", "eight", "nine"};
            std::string said = "Type ";
            // Rebuilds the whole sentence from the answer: 4071 must read "Type four, zero, seven,
            // one".
            for (std::size_t k = 0; k < 4; ++k) said += std::string(k ? ", " : "") + names[q.answer[k] - '0'];
            EXPECT_EQ(q.text, said);
            EXPECT_EQ(q.text.find_first_of("0123456789"), std::string::npos) << "digits a child could copy: " << q.text;
        }
        for (const char* easy : {"1111", "5555", "1234", "3456", "6789", "7890", "8901", "9876", "3210"})
            EXPECT_NE(q.answer, easy);
    }
    // The two counts add up to 2000, so each kind must make up more than two fifths of the
    // questions. Repeated answers are allowed as long as over 500 differ.
    EXPECT_GT(words, 800);
    EXPECT_GT(sums, 800);
    EXPECT_GT(answers.size(), 500u);
}

// Cancel closes the gate but leaves the box up, which is why No can still be tapped afterwards.
TEST_F(RateUsTest, NoAndCancelLeaveTheStoreAlone) {
    tap("RateUsYes");
    tap("GateCancel");
    EXPECT_FALSE(gateOpen());
    tap("RateUsNo");
    EXPECT_EQ(t->world.find("RateUsBox"), nullptr);
    EXPECT_TRUE(t->get("Next").behaviour<eng::Button>()->enabled());
    EXPECT_FALSE(t->prefs.has(eng::settings::rated));
    EXPECT_TRUE(t->platform.openedLinks().empty());
}

// The walk starts at the object itself, so the root counts as under itself, and a null hit gives
// false.
bool under(const eng::Object* o, const eng::Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Points behind a panel: the Next button under the rate-us box and under its gate, the four
// corners of the view and the banner strip along its top.
const std::vector<std::pair<const char*, eng::Vec2>> kBehind = {
    {"top left", {-5.6f, 3.1f}},     {"top right", {5.6f, 3.1f}}, {"bottom left", {-5.6f, -3.1f}},
    {"bottom right", {5.6f, -3.1f}}, {"banner", {0.0f, 2.85f}},
};

/// Every point behind `panel` reaches the panel (its dimmer) or one of its own buttons, and a
/// press there stores nothing, opens no link and leaves it on top.
void expectHoldsEveryPress(TestWorld& t, const std::string& panel,
                           std::vector<std::pair<const char*, eng::Vec2>> points) {
    // The list is taken by value, so the shared points are added to this call's copy only.
    points.insert(points.end(), kBehind.begin(), kBehind.end());
    eng::Object& top = t.get(panel);
    ASSERT_EQ(t.world.topModal(), &top);
    std::size_t pressed = 0;
    for (const auto& [what, at] : points) {
        SCOPED_TRACE(what);
        eng::Object* hit = t.world.hitTest(at);
        ASSERT_TRUE(under(hit, top)) << (hit ? hit->name() : "nothing");
        // Pressing a button would act on the panel, perhaps closing it, so such a point is only
        // checked for what it hits.
        if (hit != &top) continue;  // one of the panel's own buttons lies there
        ++pressed;
        // Cleared for each point, so the lines compared below come from this press alone.
        t.lines.clear();
        t.pointer(eng::PointerEvent::Type::Down, at.x, at.y);
        t.frame();
        t.pointer(eng::PointerEvent::Type::Up, at.x, at.y);
        t.frame();
        EXPECT_EQ(t.of("press"), std::vector<std::string>{panel});
        EXPECT_EQ(t.of("pref"), std::vector<std::string>{});
        EXPECT_EQ(t.of("link"), std::vector<std::string>{});
        EXPECT_EQ(t.world.topModal(), &top);
    }
    // With Next and the five shared points there are six, of which at least five must have been
    // pressed; one may fall on a button.
    EXPECT_GE(pressed, points.size() - 1) << "the points lie behind the panel, not on its buttons";
}

TEST_F(RateUsTest, TheBoxAndItsGateHoldEveryPressBehindThem) {
    // Where the Next button stands once it has risen (it waits below the view).
    eng::Vec2 next{t->get("Next").position().x, -2.2f};
    // The box is tried before the gate opens over it, as the helper requires its panel to be the
    // top modal.
    expectHoldsEveryPress(*t, "RateUsBox", {{"Next", next}});
    tap("RateUsYes");
    expectHoldsEveryPress(*t, "GatePanel", {{"Next", next}});
}

// Where the store page opens: the store app on a phone, the https page set in the data in a
// browser; with neither, "Rate it" is hidden and never opens a blank tab.
class StoreLinkTest : public FrontendTest {};

TEST_F(StoreLinkTest, RateItOpensTheStoreOrItsHttpsPageAndHidesWhereThereIsNone) {
    const std::string page = "https://play.google.com/store/apps/details?id=com.olivegrove.oilfactory";
    // An empty link means that the row expects no "Rate it" button.
    struct Row {
        const char* device;
        bool appStore;
        std::string webPage, link;
    };
    const Row rows[] = {
        {"a phone", true, page, "market://details?id=com.olivegrove.oilfactory"},
        {"a browser", false, page, page},
        {"a browser, no page set", false, "", ""},
        {"a browser, a page that is not https", false, "http://example.com/olive", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.device);
        makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
        t->platform.setAppStore(r.appStore);
        t->build({{{"include", "shared/next"}}, {{"include", "frontend/rateus"}}});
        // Replaces the page from the scene data before the first frame and before the box is made
        // active.
        t->get("RateUs").behaviour<frontend::RateUs>()->webPage = r.webPage;
        frames(1);
        for (eng::Object* o : t->world.objects())
            if (o->name() == "RateUsBox") o->setActive(true);
        frames(1);
        // The Next arrow waits under the box's dimmer.
        EXPECT_LT(t->get("Next").get<eng::Sprite>()->sortingOrder, t->get("RateUsBox").get<eng::Modal>()->order);
        // With "Rate it" gone, No stands alone in the middle and must still close the box and free
        // Next.
        if (r.link.empty()) {
            EXPECT_EQ(t->world.find("RateUsYes"), nullptr);
            EXPECT_FLOAT_EQ(t->get("RateUsNo").position().x, 0);
            tap("RateUsNo");
            EXPECT_TRUE(t->get("Next").behaviour<eng::Button>()->enabled());
        } else {
            tap("RateUsYes");
            ASSERT_TRUE(answerGate(*t));
            EXPECT_EQ(t->platform.openedLinks(), std::vector<std::string>{r.link});
        }
        // Run by hand so that each row gets a new folder: a rating stored by one row must not
        // reach the next. The last SetUp leaves a folder for the framework's own TearDown to
        // remove.
        TearDown();
        SetUp();
    }
}

TEST_F(StoreLinkTest, TheClosingScenesStarHasAPageOnlyWhereOneIsSet) {
    for (const char* storePage : {"https://play.google.com/store/apps/details?id=com.olivegrove.oilfactory", ""}) {
        SCOPED_TRACE(storePage);
        makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
        t->platform.setAppStore(false);
        // The package name is given in both rounds, so the store page alone decides whether there
        // is a link.
        t->build({{{"name", "Ads"},
                   {"behaviours",
                    {{{"class", "MobAdsNetwork"},
                      {"PackageName", "com.olivegrove.oilfactory"},
                      {"StorePage", storePage}}}}}});
        frames(1);
        frontend::MobAdsNetwork* ads = frontend::MobAdsNetwork::kept(t->world);
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(ads->hasStorePage(), *storePage != 0);
        ads->openStorePage();
        EXPECT_EQ(t->platform.openedLinks().size(), *storePage != 0 ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

class TestAdsTest : public FrontendTest {};

TEST_F(TestAdsTest, AFullScreenTestAdvertisementClosesWithItsButton) {
    makeWorld({{"ConsentSet", 1}}, true, OLIVE_SOURCE_DIR "/scenes");
    // Comes after makeWorld, which installs the recording SDK; this test needs advertisements that
    // appear as objects in the world and can be tapped.
    frontend::ads::install("test", t->world);
    t->build({{{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"camera", nlohmann::json::object()}},
              {{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}, {"InterstitialIds", "i0,i1"}}}}}});
    frames(1);
    frontend::MobAdsNetwork::kept(t->world)->InitializeAds();
    frames(3);
    ASSERT_NE(t->world.find("TestAdBanner"), nullptr);
    frontend::MobAdsNetwork::kept(t->world)->ShowInterstitial();
    frames(2);
    ASSERT_NE(t->world.find("TestAdClose"), nullptr);
    EXPECT_EQ(t->world.hitTest({0, 0})->name(), "TestAdScreen");  // the game underneath is out of reach
    for (const auto& [what, at] : kBehind) {
        SCOPED_TRACE(what);
        eng::Object* hit = t->world.hitTest(at);
        ASSERT_NE(hit, nullptr);
        // A point may lie on the close button, so either name will do; what matters is that
        // nothing beneath the advertisement is hit.
        EXPECT_TRUE(hit->name() == "TestAdScreen" || hit->name() == "TestAdClose") << hit->name();
    }
    tap("TestAdClose");
    frames(2);
    EXPECT_EQ(t->world.find("TestAdInterstitial"), nullptr);
    EXPECT_EQ(count("log", "HandleInterstitialClosed event received"), 1);
    // i1 is the second of the two interstitial ids given above, and is expected to have been
    // loaded once by the time the first advertisement has closed.
    EXPECT_EQ(count("ad", "interstitial load id=i1"), 1);
}

// The test banner sits as a real one does: a standard banner's shape (320 by 50), centred, its
// top at the window's top edge (above the view on a tablet), its ends clear of the corners.
TEST_F(TestAdsTest, TheTestBannerIsAStandardBannerCentredAtTheWindowsTopEdgeOnEveryShape) {
    makeWorld({{"ConsentSet", 1}}, true, OLIVE_SOURCE_DIR "/scenes");
    frontend::ads::install("test", t->world);
    // The camera stands at x 3 so that a banner centred on the world's origin would fail.
    t->build({{{"name", "Main Camera"}, {"position", {3, 0, -10}}, {"camera", nlohmann::json::object()}},
              {{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}, {"InterstitialIds", "i0,i1"}}}}}});
    frames(1);
    frontend::MobAdsNetwork::kept(t->world)->InitializeAds();
    struct Case {
        const char* shape;
        float width, height, windowTop;  // the window's top, world units above the camera
    };
    // The wide shapes show 3.2 units above the camera. At 4:3 the view's width of about 11.38 is
    // kept, so the window is 11.38 * 3 / 4 = 8.53 high and its top lies 4.2667 up.
    const Case cases[] = {{"16:9", 1920, 1080, 3.2f}, {"20:9", 2400, 1080, 3.2f}, {"4:3", 1024, 768, 4.2667f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        t->world.setViewport(eng::Viewport::fit(c.width, c.height));
        frames(2);
        eng::Object* strip = t->world.find("TestAdBannerStrip");
        ASSERT_NE(strip, nullptr);
        auto* s = strip->get<eng::Sprite>();
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->size.x / s->size.y, 320.0f / 50, 0.01f);
        EXPECT_NEAR(strip->position().x, 3, 1e-3f) << "centred on the camera";
        EXPECT_NEAR(strip->position().y + s->size.y / 2, c.windowTop, 2e-3f) << "its top at the window's top";
        // Half the view's width is 5.69, so half the strip may be at most 3.19, leaving 2.5 units
        // free at each side.
        EXPECT_LE(s->size.x / 2, 11.38f / 2 - 2.5f) << "its ends leave the top corners free";
    }
}

}  // namespace
}  // namespace test
