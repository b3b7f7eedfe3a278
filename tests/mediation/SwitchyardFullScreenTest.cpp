#include <gtest/gtest.h>

#include <cmath>

#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "tests/mediation/SwitchyardTestRun.h"

namespace switchyard {
namespace {

using test::Networks;
using test::PlacementNames;
using test::RaiseCount;
using test::SwitchyardRun;

bool AnalyticsRecorded(const std::string& name) {
    for (const auto& event : sdk::Sandbox::Current().analytics().events())
        if (event.kind == "design" && event.arguments.at(0) == name) return true;
    return false;
}

// The first app-open ad of the process is shown, with the overlay up, as soon as it loads; its
// close hides the overlay, requests the next one and sends the first batch.
TEST(SwitchyardFullScreen, TheFirstAppOpenAdIsShownAsItLoads) {
    SwitchyardRun run;
    // An outside handler of the load-success list is dropped by the request pass.
    RaiseCount outsideLoaded(Switchyard::Events().OnAppOpenLoadSuccessEvent);
    // And one of the closed list by the show attempt.
    RaiseCount outsideClosed(Switchyard::Events().OnAppOpenClosedEvent);
    Switchyard& core = run.StartInitialized();
    ASSERT_TRUE(run.Until([&] { return run.Showing("SandboxFullScreenAd"); }));

    EXPECT_TRUE(run.Showing("Switchyard/Loader"));
    EXPECT_TRUE(run.capture.Contains("Switchyard: ADMOB App Open Ad Loaded !"));
    EXPECT_TRUE(run.capture.Contains("Switchyard: Showing App Open for network: ADMOB"));
    EXPECT_TRUE(AnalyticsRecorded("appopen_show_background"));
    EXPECT_TRUE(core.appOpenShownAtfirstStart());
    EXPECT_TRUE(core.firstStart()) << "the first batch waits for the close";
    EXPECT_EQ(outsideLoaded(), 0);

    ASSERT_TRUE(run.CloseFullScreenAd());
    run.Seconds(0.1);
    EXPECT_FALSE(run.Showing("Switchyard/Loader"));
    EXPECT_TRUE(run.capture.Contains("Switchyard: ADMOB App Open Ad Closed !"));
    EXPECT_EQ(run.capture.Count("Requesting app open for network: ADMOB"), 2u);
    EXPECT_FALSE(core.firstStart());
    EXPECT_TRUE(run.capture.Contains("Requesting interstitial for network: ADMOB"));
    EXPECT_EQ(outsideClosed(), 0);
}

// With MEDIATION first, app open skips it and loads on ADMOB at index 1, where resumes start
// their show walk.
TEST(SwitchyardFullScreen, AppOpenSkipsMediation) {
    SwitchyardRun run({Networks::MEDIATION, Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    EXPECT_TRUE(run.capture.Contains("Switchyard: MEDIATION App Open Ad Support not available!"));
    EXPECT_EQ(core.appOpenPriorityIndex(), 1);
    ASSERT_TRUE(run.CloseFullScreenAd());
    ASSERT_TRUE(run.UntilLogged("ADMOB App Open Ad Loaded !", 2));
    size_t skips = run.capture.Count("MEDIATION App Open Ad Support not available!");

    run.runtime->SendApplicationPause(true);
    run.runtime->SendApplicationPause(false);
    EXPECT_TRUE(run.Showing("SandboxFullScreenAd"));
    EXPECT_EQ(run.capture.Count("MEDIATION App Open Ad Support not available!"), skips);
    EXPECT_EQ(run.capture.Count("Checking availability of App Open for network: ADMOB"), 2u);
}

// A pass whose every network fails backs off 2, 4, … 64 s of game time and then stays at 64 s,
// until a load succeeds and the next failing pass starts from 2 s again.
TEST(SwitchyardFullScreen, FailingRequestPassesBackOffWithoutLimit) {
    SwitchyardRun run;
    run.disabledPlacements = {PlacementNames::AppOpen};  // the first batch at once
    for (sdk::FormatSandbox* format :
         {&run.config().gma.interstitial, &run.config().levelplay.interstitial}) {
        format->failLoad = true;
        format->latency = 0.05f;
    }
    std::vector<double> passStarts;  // when the ADMOB entry of a pass failed [game time]
    Switchyard* core = nullptr;
    auto failures = engine::Connect(Switchyard::Events().OnInterstitialAdLoadFailedEvent, [&] {
        if (core->interstitialPriorityIndex() == 0) passStarts.push_back(run.now());
    });
    core = &run.StartInitialized();
    run.Seconds(200.0);

    const std::vector<double> backoff = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_GE(passStarts.size(), backoff.size() + 1);
    for (size_t pass = 0; pass < backoff.size(); ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_NEAR(passStarts[pass + 1] - passStarts[pass], backoff[pass], 0.25);
    }

    run.config().gma.interstitial.failLoad = false;
    ASSERT_TRUE(run.UntilLogged("ADMOB Interstitial Ad Loaded !", 1, 70.0));
    core->ShowInterstitial("LevelComplete", 0);
    run.config().gma.interstitial.failLoad = true;
    ASSERT_TRUE(run.CloseFullScreenAd());  // the close asks for the next interstitial
    size_t before = passStarts.size();
    run.Seconds(3.0);
    EXPECT_EQ(passStarts.size(), before + 2) << "the counter started again at 2 s";
}

// A show with nothing ready anywhere logs each network it passes, reports "fail" and schedules
// one request after the format's fixed wait, without waiting for an ad.
TEST(SwitchyardFullScreen, ShowsWithNothingReadyEndInNoFill) {
    struct Case {
        const char* name;
        std::function<void(SwitchyardRun&, Switchyard&)> show;
        std::vector<const char*> passed;
        const char* noFill;
        const char* reported;
        const char* request;
        double wait;
    };
    const Case cases[] = {
        {"app open on resume",
         [](SwitchyardRun& run, Switchyard&) { run.runtime->SendApplicationPause(false); },
         {"Cannot show ADMOB App Open ad.", "MEDIATION App Open Ad Support not available!"},
         "App Open Ad Failed to show: No Fill !",
         "appopen_fail_background",
         "Requesting app open for network: ADMOB",
         5.0},
        {"interstitial",
         [](SwitchyardRun&, Switchyard& core) { core.ShowInterstitial("LevelComplete", 0); },
         {"Cannot show ADMOB interstitial ad.", "Cannot show MEDIATION interstitial ad."},
         "Interstitial Ad Failed to show: No Fill !",
         "interstitial_fail_levelcomplete",
         "Requesting interstitial for network: ADMOB",
         15.0},
        {"rewarded",
         [](SwitchyardRun&, Switchyard& core) { core.ShowRewardedVideo("FreeCoins", 0); },
         {"Cannot show ADMOB rewarded ad.", "Cannot show MEDIATION rewarded ad."},
         "Rewarded Ad Failed to show: No Fill !",
         "rewardedvideo_fail_freecoins",
         "Requesting rewarded for network: ADMOB",
         15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchyardRun run;
        // The first app open never answers, so no first batch loads anything meanwhile.
        run.config().gma.appOpen.latency = 1000.0f;
        for (sdk::FormatSandbox* format :
             {&run.config().gma.interstitial, &run.config().levelplay.interstitial,
              &run.config().gma.rewarded, &run.config().levelplay.rewarded})
            format->fill = 0.0f;
        Switchyard& core = run.StartInitialized();
        run.Seconds(1.0);
        size_t requests = run.capture.Count(c.request);

        c.show(run, core);
        for (const char* line : c.passed) EXPECT_TRUE(run.capture.Contains(line)) << line;
        EXPECT_TRUE(run.capture.Contains(c.noFill));
        EXPECT_TRUE(AnalyticsRecorded(c.reported));
        EXPECT_FALSE(run.Showing("SandboxFullScreenAd"));
        run.Seconds(c.wait - 0.1);
        EXPECT_EQ(run.capture.Count(c.request), requests);
        run.Seconds(0.2);
        EXPECT_EQ(run.capture.Count(c.request), requests + 1);
    }
}

// One show pays at most once; a show closed before its reward tells the caller so, and leaves
// the background-ad pause set as nothing resumes it.
TEST(SwitchyardFullScreen, ARewardedShowPaysOnceOrSaysItDidNot) {
    SwitchyardRun run({Networks::ADMOB});
    run.disabledPlacements = {PlacementNames::AppOpen};
    RaiseCount opened(Switchyard::Events().OnRewardedVideoOpenEvent);
    RaiseCount paid(Switchyard::Events().OnRewardedVideoCompleteEvent);
    RaiseCount skipped(Switchyard::Events().OnRewardedVideoSkippedEvent);
    Switchyard& core = run.StartInitialized();
    ASSERT_TRUE(run.UntilLogged("ADMOB rewarded Ad Loaded !"));

    core.ShowRewardedVideo("FreeCoins", 0);
    EXPECT_TRUE(AnalyticsRecorded("rewardedvideo_show_freecoins"));
    ASSERT_TRUE(run.Until([&] { return paid() > 0; }));
    ASSERT_TRUE(run.CloseFullScreenAd());
    run.Seconds(1.0);
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(paid(), 1);
    EXPECT_EQ(skipped(), 0);
    EXPECT_TRUE(run.capture.Contains("Switchyard: ADMOB Rewarded Ad complete !"));

    ASSERT_TRUE(run.UntilLogged("ADMOB rewarded Ad Loaded !", 2)) << "the reward re-requests";
    run.Seconds(2.0);
    EXPECT_FALSE(core.AreBackgroundAdsPaused());
    core.ShowRewardedVideo("FreeCoins", 0);
    ASSERT_TRUE(run.CloseFullScreenAd());  // before the count-down ends
    run.Seconds(6.0);
    EXPECT_EQ(paid(), 1);
    EXPECT_EQ(skipped(), 1);
    EXPECT_TRUE(run.capture.Contains("Switchyard: ADMOB Rewarded Ad closed without reward !"));
    EXPECT_TRUE(core.AreBackgroundAdsPaused());
}

// The full-screen test ads on screen: each show builds an overlay of its own.
size_t FullScreenAdsShown(SwitchyardRun& run) {
    size_t shown = 0;
    for (engine::Object* root : run.runtime->persistentScene().GetRootObjects())
        if (root->name() == "SandboxFullScreenAd" && root->activeSelf()) ++shown;
    return shown;
}

// An interstitial shown within 2 s of the last one's close keeps background ads paused for as
// long as it is on screen: the pause the first close lifts later must not lift the second's, or
// a resume puts an app-open ad over the interstitial.
TEST(SwitchyardFullScreen, AResumeNeverShowsAnAppOpenAdOverAnInterstitialShownSoonAfterAnother) {
    SwitchyardRun run({Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    ASSERT_TRUE(run.CloseFullScreenAd());  // the first app-open ad
    ASSERT_TRUE(run.UntilLogged("ADMOB Interstitial Ad Loaded !"));
    ASSERT_TRUE(run.UntilLogged("ADMOB App Open Ad Loaded !", 2));

    core.ShowInterstitial("LevelSelection", 0);
    ASSERT_TRUE(run.CloseFullScreenAd());
    ASSERT_TRUE(run.UntilLogged("ADMOB Interstitial Ad Loaded !", 2));
    core.ShowInterstitial("PlayerSelection", 0);
    run.Seconds(Switchyard::kBackgroundResumeDelay);
    ASSERT_EQ(FullScreenAdsShown(run), 1u);
    EXPECT_TRUE(core.AreBackgroundAdsPaused());

    run.runtime->SendApplicationPause(true);
    run.runtime->SendApplicationPause(false);
    run.Seconds(0.5);
    EXPECT_EQ(FullScreenAdsShown(run), 1u);
    EXPECT_EQ(run.capture.Count("Showing App Open for network: ADMOB"), 1u);
}

}  // namespace
}  // namespace switchyard
