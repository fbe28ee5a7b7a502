// The advertising manager over the recording SDK: consent and requests, the interstitial
// rotation, spaced retries, empty settings and the rewarded callbacks.

#include "frontend/mob_ads_network.h"

#include "frontend/ads/failing_ad_sdk.h"
#include "tests/frontend/frontend_fixture.h"

namespace test {
namespace {

using frontend::MobAdsNetwork;
using frontend::ads::AdKind;
using Answer = frontend::ads::RecordingAdSdk::Answer;

// Drives the advertising manager through a scripted SDK that records each request, so the order
// and timing of loads can be checked without a network. Each test builds a world from scene data,
// runs a frame so the manager starts, and then plays the SDK's part by hand: it answers the
// initialization, fills or fails the latest load, and closes what was shown. A frame normally
// follows such an answer before the manager's reaction is checked. The retry tests let game time
// run instead and measure the gaps between loads.
class MobAdsNetworkTest : public FrontendTest {
protected:
    /// A manager object as the title scene holds one; `ids` as the scene data writes them.
    MobAdsNetwork& manager(const std::string& ids = "i0, i1, i2", const std::map<std::string, int>& stored = {}) {
        makeWorld(stored);
        t->build({{{"name", "Ads"},
                   {"behaviours",
                    {{{"class", "MobAdsNetwork"},
                      {"InterstitialIds", ids},
                      {"BannerID", "b"},
                      {"RewardedVideoId", "r"},
                      {"PackageName", "com.olivegrove.oilfactory"}}}}}});
        // The result of kept() is dereferenced unchecked below, so the object has to be built and
        // given one frame first.
        t->frame(kDt);
        return *MobAdsNetwork::kept(t->world);
    }
    /// Initializes and lets the SDK's answer arrive.
    MobAdsNetwork& ready(const std::string& ids = "i0, i1, i2", const std::map<std::string, int>& stored = {}) {
        MobAdsNetwork& m = manager(ids, stored);
        m.InitializeAds();
        sdk->finishInitialize();
        t->frame(kDt);
        return m;
    }
    /// Fills the current interstitial, shows it and closes it.
    void showAndClose(MobAdsNetwork& m) {
        sdk->fillLast(AdKind::Interstitial);
        t->frame(kDt);
        m.ShowInterstitial();
        // This needs the fill, the frame and the show before it: had nothing been shown yet,
        // back() would be called on an empty list.
        sdk->close(sdk->shown.back());
        t->frame(kDt);
    }
};

TEST_F(MobAdsNetworkTest, StartLogsThePackageNameAndKeepsOneManager) {
    MobAdsNetwork& first = manager();
    EXPECT_EQ(count("log", "Package Name IS :com.olivegrove.oilfactory"), 1);
    EXPECT_TRUE(first.object().keepAcrossLoads());

    t->build({{{"name", "Ads2"}, {"behaviours", {{{"class", "MobAdsNetwork"}}}}}});
    t->frame(kDt);
    EXPECT_EQ(MobAdsNetwork::kept(t->world), &first);
    EXPECT_EQ(t->world.find("Ads2"), nullptr);
}

TEST_F(MobAdsNetworkTest, TwoWorldsKeepTheirOwnManagerSdkAndGameState) {
    MobAdsNetwork& first = manager();
    TestWorld other;
    other.build({{{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}, {"PackageName", "p"}}}}}});
    other.frame(kDt);
    ASSERT_NE(MobAdsNetwork::kept(other.world), nullptr) << "the second world's manager is no copy to remove";
    EXPECT_NE(MobAdsNetwork::kept(other.world), &first);
    EXPECT_EQ(MobAdsNetwork::kept(t->world), &first);
    EXPECT_EQ(frontend::ads::current(other.world), nullptr) << "the recording SDK belongs to the first world only";
    // Clearing the flag in one world must leave the other's at true, which a flag shared through a
    // static would not.
    t->world.service<frontend::TitleState>().Ads_Intialize = false;
    EXPECT_TRUE(other.world.service<frontend::TitleState>().Ads_Intialize);
    EXPECT_EQ(shell::interstitialsFor(t->world, ""), &first);
    EXPECT_EQ(shell::interstitialsFor(other.world, ""), MobAdsNetwork::kept(other.world));
}

TEST_F(MobAdsNetworkTest, AMissingPackageNameIsOneErrorLine) {
    makeWorld();
    t->build({{{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}}}}}});
    t->frame(kDt);
    // The object has no interstitial ids either, yet the whole error list is this single line:
    // before InitializeAds the manager does not complain about ids.
    EXPECT_EQ(t->of("error"), std::vector<std::string>{"Enter a valid package name in inspector view!"});
}

TEST_F(MobAdsNetworkTest, ConsentDecidesTheAdapterFlagAndTheNpaExtra) {
    struct Case {
        std::map<std::string, int> stored;
        bool consent;
    };
    // Only a stored 1 counts as consent; a missing value, 0 and 2 all count as a refusal.
    for (const Case& c : {Case{{}, false}, Case{{{"ConsentSet", 0}}, false}, Case{{{"ConsentSet", 2}}, false},
                          Case{{{"ConsentSet", 1}}, true}}) {
        SCOPED_TRACE(c.consent ? "consented" : "not consented");
        ready("i0", c.stored);
        EXPECT_EQ(sdk->lastConsent, c.consent);
        // One load each for the banner, the interstitial and the rewarded ad.
        ASSERT_EQ(sdk->loads.size(), 3u);
        for (auto& l : sdk->loads) {
            EXPECT_EQ(l.request.keyword, "game");
            EXPECT_EQ(l.request.extras.count("npa") == 1, !c.consent);
            EXPECT_TRUE(l.request.childDirected);
        }
        // Gives the next case a fresh world inside one test. The loop has to end on SetUp, because
        // the framework runs its own TearDown after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(MobAdsNetworkTest, LaterRequestsReadTheConsentAfresh) {
    MobAdsNetwork& m = ready("i0");
    EXPECT_EQ(sdk->lastLoad(AdKind::Interstitial)->request.extras.count("npa"), 1u);
    // Stored after initialization, so only a request built later can see it. The close in
    // showAndClose triggers that request, and it goes out without the extra.
    t->prefs.set(eng::settings::consent, 1);
    showAndClose(m);
    EXPECT_EQ(sdk->lastLoad(AdKind::Interstitial)->request.extras.count("npa"), 0u);
    // The adapter flag was handed over at initialization and stays as it was, although the stored
    // choice has changed since.
    EXPECT_FALSE(sdk->lastConsent);
}

TEST_F(MobAdsNetworkTest, InitializingTwiceBeforeTheAnswerLoadsOnce) {
    MobAdsNetwork& m = manager();
    m.InitializeAds();
    m.InitializeAds();
    EXPECT_EQ(sdk->initializeCalls, 2);
    // Both early calls reached the SDK, so it answers twice; the loads must still number three,
    // not six.
    sdk->finishInitialize();
    sdk->finishInitialize();
    t->frame(kDt);
    EXPECT_EQ(sdk->loads.size(), 3u);
    m.InitializeAds();
    EXPECT_EQ(sdk->initializeCalls, 2);
    EXPECT_EQ(m.interstitialCounter, 0);
}

TEST_F(MobAdsNetworkTest, InterstitialIdsRotateOnEveryClose) {
    struct Case {
        std::string ids;
        std::vector<std::string> loads;
    };
    // The ids are written with spaces after the commas but expected without them, so the entries
    // have to be trimmed. A single id rotates onto itself.
    for (const Case& c : {Case{"i0, i1, i2", {"i0", "i1", "i2", "i0", "i1"}}, Case{"solo", {"solo", "solo", "solo"}}}) {
        SCOPED_TRACE(c.ids);
        // ready() makes the first load and each close the next, so five expected units take four
        // rounds. A close that loaded nothing would keep the loop below running forever.
        MobAdsNetwork& m = ready(c.ids);
        while (sdk->unitsLoaded(AdKind::Interstitial).size() < c.loads.size()) showAndClose(m);
        EXPECT_EQ(sdk->unitsLoaded(AdKind::Interstitial), c.loads);
        EXPECT_GE(count("log", "HandleInterstitialClosed event received"), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(MobAdsNetworkTest, BannerAndInterstitialCallsWaitForTheSdk) {
    MobAdsNetwork& m = manager();
    m.showBanner();
    m.HideBanner();
    m.ShowInterstitial();
    EXPECT_EQ(countPrefix("ad", "banner"), 0);
    EXPECT_TRUE(sdk->shown.empty());
    m.InitializeAds();
    sdk->finishInitialize();
    t->frame(kDt);
    m.ShowInterstitial();  // created but not loaded yet
    EXPECT_TRUE(sdk->shown.empty());
    // Exactly one hide is counted afterwards, so the HideBanner made before the start was dropped
    // rather than queued.
    m.HideBanner();
    EXPECT_EQ(count("ad", "banner hide"), 1);
}

TEST_F(MobAdsNetworkTest, EmptyInterstitialIdsLoadNothingAndSayItOnce) {
    MobAdsNetwork& m = ready("");
    m.LoadInterstitial();
    m.LoadInterstitial(5);
    m.ShowInterstitial();
    EXPECT_TRUE(sdk->unitsLoaded(AdKind::Interstitial).empty());
    EXPECT_EQ(t->of("error").size(), 1u);
    EXPECT_EQ(sdk->unitsLoaded(AdKind::Banner).size(), 1u);
}

/// Game time of every load of one kind, as the frames go by.
std::vector<double> loadTimes(FrontendTest* self, TestWorld& t, frontend::ads::RecordingAdSdk& sdk, AdKind kind,
                              float seconds) {
    std::vector<double> at;
    // Loads made before the call are skipped; only new ones get a time.
    std::size_t seen = sdk.unitsLoaded(kind).size();
    for (float s = 0; s < seconds; s += 1.0f / 60) {
        t.frame(1.0f / 60);
        for (std::size_t n = sdk.unitsLoaded(kind).size(); seen < n; ++seen) at.push_back(t.world.time());
    }
    (void)self;
    return at;
}

TEST_F(MobAdsNetworkTest, FailedLoadsAreRetriedInOrderWithGrowingPauses) {
    struct Case {
        AdKind kind;
        std::vector<std::string> firstUnits;
    };
    // A failure moves on to the next interstitial id just as a close does, wrapping from i2 to i0;
    // the rewarded ad has one id to repeat.
    for (const Case& c :
         {Case{AdKind::Interstitial, {"i0", "i1", "i2", "i0"}}, Case{AdKind::Rewarded, {"r", "r", "r", "r"}}}) {
        SCOPED_TRACE(frontend::ads::kindName(c.kind));
        makeWorld();
        sdk->answer = Answer::Fail;  // fails inside the load call itself
        t->build({{{"name", "Ads"},
                   {"behaviours",
                    {{{"class", "MobAdsNetwork"}, {"InterstitialIds", "i0,i1,i2"}, {"RewardedVideoId", "r"}}}}}});
        t->frame(kDt);
        MobAdsNetwork::kept(t->world)->InitializeAds();
        // No frame is run here, unlike in ready(), so that the first load falls inside the
        // measured time and becomes at[0].
        sdk->finishInitialize();
        std::vector<double> at = loadTimes(this, *t, *sdk, c.kind, 200);
        std::vector<std::string> units = sdk->unitsLoaded(c.kind);
        units.resize(4);
        EXPECT_EQ(units, c.firstUnits);
        // Pauses of 1, 2, 4, ... seconds, never above a minute: a handful of loads in 200 s.
        ASSERT_GE(at.size(), 8u);
        // Retry 1 waits 2^0 = 1 s and retry 6 waits 32 s; retry 7 would wait 64 s and is held to
        // 60. Loads therefore fall near 0, 1, 3, 7, 15, 31, 63, 123 and 183 s.
        for (std::size_t i = 1; i < at.size(); ++i) {
            double expected = std::min(60.0, std::pow(2.0, static_cast<double>(i - 1)));
            // The tolerance is three frames of 1/60 s, since a retry can only start on a frame.
            EXPECT_NEAR(at[i] - at[i - 1], expected, 0.05) << "retry " << i;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MobAdsNetworkTest, ASuccessfulLoadStartsThePausesOver) {
    MobAdsNetwork& m = ready("i0");
    for (int i = 0; i < 3; ++i) {  // three failures: the next pause would be 8 s
        sdk->failLast(AdKind::Interstitial, "no fill");
        // Five seconds covers the longest of these pauses, 4 s, so a retried load is waiting to be
        // failed or filled each time.
        loadTimes(this, *t, *sdk, AdKind::Interstitial, 5);
    }
    showAndClose(m);
    sdk->failLast(AdKind::Interstitial, "no fill");
    std::size_t before = sdk->unitsLoaded(AdKind::Interstitial).size();
    double from = t->world.time();
    // If the pause had not started over, the retry would come after 8 s, outside this window, and
    // the count check would stop the test before at[0] is read.
    std::vector<double> at = loadTimes(this, *t, *sdk, AdKind::Interstitial, 3);
    ASSERT_EQ(sdk->unitsLoaded(AdKind::Interstitial).size(), before + 1);
    EXPECT_NEAR(at[0] - from, 1.0, 0.05);
    EXPECT_EQ(count("log", "HandleInterstitialFailedToLoad event received with message: no fill"), 4);
}

TEST_F(MobAdsNetworkTest, TheFailingStandInNeverFloodsTheSdk) {
    makeWorld();
    frontend::ads::install(std::make_unique<frontend::ads::FailingAdSdk>(), t->world);
    // The recorder is no longer the installed SDK, so the fixture's pointer must not be used from
    // here on.
    sdk = nullptr;
    t->build({{{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}, {"InterstitialIds", "i0,i1"}}}}}});
    t->frame(kDt);
    MobAdsNetwork::kept(t->world)->InitializeAds();
    t->advance(120);
    // Pauses of 1, 2, 4 s and so on put about seven loads into 120 s; the limit leaves some slack,
    // while the minimum of five failures below proves that retrying goes on.
    EXPECT_LE(countPrefix("ad", "interstitial load"), 9);
    EXPECT_LE(countPrefix("ad", "rewarded load"), 9);
    EXPECT_GE(countPrefix("log", "HandleInterstitialFailedToLoad event received with message: Network error"), 5);
    EXPECT_GE(countPrefix("log", "HandleFailedToReceiveAd event received with message: "), 1);
}

TEST_F(MobAdsNetworkTest, RewardedAdReportsThroughItsCallbacks) {
    MobAdsNetwork& m = manager();
    int wins = 0, fails = 0;
    auto win = [&] { ++wins; };
    auto fail = [&] { ++fails; };

    m.ShowRewardedAd(win, fail);  // nothing exists yet
    EXPECT_EQ(fails, 1);
    // The callback is not kept after the refusal, so a later event cannot call it again.
    EXPECT_FALSE(m.failAction);

    m.InitializeAds();
    sdk->finishInitialize();
    t->frame(kDt);
    m.ShowRewardedAd(win, fail);  // exists, not loaded
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(count("log", "Rewarded ad is not ready yet"), 1);

    sdk->fillLast(AdKind::Rewarded);
    t->frame(kDt);
    m.ShowRewardedAd(win, fail);
    ASSERT_EQ(sdk->shown.size(), 1u);
    // Closed with true, the ad counts as a win, and fails stays at the two from the early calls.
    // The close also requests the next rewarded ad, hence two loads.
    sdk->close(sdk->shown.back(), true);
    t->frame(kDt);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(sdk->unitsLoaded(AdKind::Rewarded).size(), 2u);
    EXPECT_EQ(count("log", "RewardedAdClosed event received"), 1);
}

TEST_F(MobAdsNetworkTest, RewardedAdWithoutCallbacksOnlyWritesAnError) {
    MobAdsNetwork& m = ready();
    // With the ad loaded, only the missing callbacks can be what stops it from showing.
    sdk->fillLast(AdKind::Rewarded);
    t->frame(kDt);
    m.ShowRewardedAd({}, [] {});
    t->world.sendMessage(m.object(), "ShowRewardedAd");
    EXPECT_TRUE(sdk->shown.empty());
    EXPECT_EQ(t->of("error").size(), 2u);
}

TEST_F(MobAdsNetworkTest, RateUsOpensTheStorePageOfThePackageTheDataNamesThroughTheLinkRules) {
    struct Case {
        const char* package;
        std::vector<std::string> opened;
        std::size_t errors;
    };
    for (const Case& c : {Case{"org.example.press", {"market://details?id=org.example.press"}, 0},
                          Case{"two words", {}, 1}, Case{"tab\tin", {}, 1}}) {
        SCOPED_TRACE(c.package);
        // A new world for each case keeps an earlier case's link and errors out of the exact
        // comparisons below.
        makeWorld();
        t->build({{{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}, {"PackageName", c.package}}}}}});
        t->frame(kDt);
        MobAdsNetwork::kept(t->world)->RateUs();
        EXPECT_EQ(t->platform.openedLinks(), c.opened);
        EXPECT_EQ(t->of("link"), c.opened);
        EXPECT_EQ(t->of("error").size(), c.errors);
    }
}

}  // namespace
}  // namespace test
