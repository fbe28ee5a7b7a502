// The labelled test stand-in honours network reachability: offline every load fails through
// the real failure path and its retries, and nothing shows; once the network is back, the next
// retry loads. Played on the real title scene, on a later run with the choice already made.

#include "frontend/ads/test_ad_sdk.h"
#include "frontend/mob_ads_network.h"
#include "tests/frontend/frontend_fixture.h"

namespace test {
namespace {

class OfflineAdsTest : public FrontendTest {
protected:
    void laterRunOffline() {
        makeWorld({{"PRIVACY", 1}, {"ConsentSet", 1}}, false, OLIVE_SOURCE_DIR "/scenes");
        frontend::ads::install(std::make_unique<frontend::ads::TestAdSdk>(), t->world);
        t->world.loadSceneNow("mainmenu");
        frames(1);
    }
    bool anyAdShows() {
        for (eng::Object* o : t->world.objects())
            if (o->name().rfind("TestAd", 0) == 0 && o->activeInHierarchy()) return true;
        return false;
    }
    /// Game times of the interstitial loads during `seconds`.
    std::vector<double> interstitialLoads(float seconds) {
        std::vector<double>& at = loadTimes;
        at.clear();
        t->world.trace().setSink([this](double time, std::string_view kind, std::string_view text) {
            t->lines.push_back(std::string(kind) + " " + std::string(text));
            if (kind == "ad" && text.rfind("interstitial load", 0) == 0) loadTimes.push_back(time);
        });
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            t->frame(kDt);
            EXPECT_FALSE(anyAdShows()) << "at " << t->world.time();
        }
        return at;
    }
    std::vector<double> loadTimes;  // written by the trace sink for as long as the world lives
};

TEST_F(OfflineAdsTest, OfflineNothingShowsAndTheRetriesRunUntilTheNetworkIsBack) {
    laterRunOffline();
    EXPECT_EQ(count("log", "initialize"), 0) << "the title starts no advertising offline";
    std::vector<double> at = interstitialLoads(40);
    // The consent panel's start initialised the manager all the same; every load failed and
    // was tried again after 1, 2, 4, 8, 16 s.
    ASSERT_GE(at.size(), 5u);
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 2 * (at[i - 1] - at[i - 2]), 0.05) << i;
    EXPECT_GE(countPrefix("log", "HandleInterstitialFailedToLoad event received with message: Network error"), 5);
    EXPECT_GE(countPrefix("log", "HandleFailedToReceiveAd event received with message: Network error"), 1);
    EXPECT_EQ(count("log", "HandleInterstitialLoaded event received"), 0);
    EXPECT_EQ(count("log", "HandleAdLoaded event received"), 0);

    // A full-screen request while offline shows nothing.
    frontend::MobAdsNetwork::kept(t->world)->ShowInterstitial();
    frames(2);
    EXPECT_FALSE(anyAdShows());

    // The network comes back: the next retry (32 s after the last) loads, and then it shows.
    t->platform.setOnline(true);
    double last = at.back();
    for (int i = 0; i < 60 * 40 && count("log", "HandleInterstitialLoaded event received") == 0; ++i) t->frame(kDt);
    EXPECT_EQ(count("log", "HandleInterstitialLoaded event received"), 1);
    EXPECT_NEAR(t->world.time() - last, 32, 0.1);
    frontend::MobAdsNetwork::kept(t->world)->ShowInterstitial();
    frames(2);
    EXPECT_NE(t->world.find("TestAdInterstitial"), nullptr);
}

}  // namespace
}  // namespace test
