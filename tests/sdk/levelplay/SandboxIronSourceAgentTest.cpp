/*
 * Checks the sandbox LevelPlay agent: start-up, consent and metadata, rewarded videos,
 * interstitials, banners, the test suite and pauses. Record writes the agent's notifications into
 * one list, so the tests can check the order across ad formats. Most tests call Start, which
 * attaches Record, initialises the agent and clears the list; they then change run.config(), call
 * the agent and advance the run. Interstitials and banners load on request, whereas the agent
 * loads rewarded videos by itself after init and again after a show or an empty load.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "sdk/levelplay/IronSourceAgent.h"
#include "sdk/levelplay/SandboxIronSourceAgent.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk::levelplay {
namespace {

using test::Calls;

// Records every notification of the agent, in order.
void Record(IronSourceAgent& agent, Calls& calls) {
    // The handlers add to the agent's events, so a second call for the same agent would list each
    // notification twice. A test uses either this function or Start, which calls it.
    agent.events.onSdkInitializationCompletedEvent.Add([&calls] { calls.push_back("init"); });
    agent.events.onImpressionDataReadyEvent.Add(
        [&calls](IronSourceImpressionData data) { calls.push_back("impression " + data.adUnit); });
    auto& i = agent.interstitialEvents;
    i.onAdReadyEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("interstitial ready"); });
    i.onAdLoadFailedEvent.Add([&calls](IronSourceError e) {
        calls.push_back(fmt::format("interstitial failed {} {}", e.getCode(), e.getDescription()));
    });
    i.onAdOpenedEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("interstitial opened"); });
    i.onAdShowSucceededEvent.Add(
        [&calls](IronSourceAdInfo) { calls.push_back("interstitial shown"); });
    i.onAdShowFailedEvent.Add([&calls](IronSourceError e, IronSourceAdInfo) {
        calls.push_back(fmt::format("interstitial show failed {}", e.getCode()));
    });
    i.onAdClosedEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("interstitial closed"); });
    auto& r = agent.rewardedVideoEvents;
    r.onAdAvailableEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("rewarded available"); });
    r.onAdUnavailableEvent.Add([&calls] { calls.push_back("rewarded unavailable"); });
    r.onAdOpenedEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("rewarded opened"); });
    r.onAdRewardedEvent.Add([&calls](IronSourcePlacement placement, IronSourceAdInfo) {
        calls.push_back(
            fmt::format("rewarded {} {}", placement.rewardAmount, placement.rewardName));
    });
    r.onAdClosedEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("rewarded closed"); });
    r.onAdShowFailedEvent.Add([&calls](IronSourceError e, IronSourceAdInfo) {
        calls.push_back(fmt::format("rewarded show failed {} {}", e.getCode(), e.getDescription()));
    });
    auto& b = agent.bannerEvents;
    b.onAdLoadedEvent.Add([&calls](IronSourceAdInfo) { calls.push_back("banner loaded"); });
    b.onAdLoadFailedEvent.Add([&calls](IronSourceError e) {
        calls.push_back(fmt::format("banner failed {}", e.getCode()));
    });
}

// Gives each test a new run and an empty call list, since the framework builds a new fixture
// object per test. agent() is the interface the game uses; sandboxAgent() reads back what the
// sandbox kept of those calls.
class SandboxIronSourceAgentTest : public ::testing::Test {
protected:
    IronSourceAgent& agent() { return IronSource::Agent(); }
    SandboxIronSourceAgent& sandboxAgent() { return run.sandbox().levelplay(); }
    // Starts the client and lets its first rewarded video answer.
    void Start() {
        // Recording starts before init so that no notification is missed. The 1.5 s cover both
        // init and the first rewarded video, and clearing the list afterwards lets a test compare
        // only what it caused itself.
        Record(agent(), calls);
        agent().init("app-key");
        run.Seconds(1.5);
        calls.clear();
    }

    test::SandboxRun run;
    Calls calls;
};

TEST_F(SandboxIronSourceAgentTest, InitCompletesOnceAfterItsLatencyThenARewardedVideoLoads) {
    Record(agent(), calls);
    agent().setConsent(true);
    agent().setMetaData("do_not_sell", "false");
    agent().setMetaData("Pangle_COPPA", "0");
    // Setting a key again replaces its value, so "do_not_sell" ends as "true", but the call log
    // keeps all three calls.
    agent().setMetaData("do_not_sell", "true");
    agent().init("app-key");
    // The second init is ignored: "init" is listed once.
    agent().init("app-key");
    EXPECT_FALSE(sandboxAgent().initialized());
    // Half a second is enough for init but not for the first rewarded video, which is available by
    // 1.7 s.
    run.Seconds(0.5);
    EXPECT_EQ(calls, Calls{"init"});
    EXPECT_FALSE(agent().isRewardedVideoAvailable());
    run.Seconds(1.2);
    EXPECT_EQ(calls, (Calls{"init", "rewarded available"}));
    EXPECT_TRUE(agent().isRewardedVideoAvailable());
    EXPECT_EQ(sandboxAgent().consent(), true);
    EXPECT_EQ(sandboxAgent().metaData("do_not_sell"), "true");
    EXPECT_EQ(sandboxAgent().metaData("Pangle_COPPA"), "0");
    EXPECT_EQ(sandboxAgent().metaDataCalls().size(), 3u);
}

TEST_F(SandboxIronSourceAgentTest, AnUnfilledRewardedVideoIsReloadedUntilItFills) {
    run.config().levelplay.rewarded.fill = 0.0f;
    Record(agent(), calls);
    agent().init("app-key");
    run.Seconds(1.5);
    EXPECT_EQ(calls, (Calls{"init", "rewarded unavailable"}));
    // The agent keeps trying during these 6 s, but since the video stays unavailable no further
    // notification is sent.
    run.Seconds(6.0);
    EXPECT_EQ(calls.size(), 2u) << "only changes are reported";
    run.config().levelplay.rewarded.fill = 1.0f;
    // Covers the wait for the next automatic attempt, which now fills. The test makes no load call
    // of its own.
    run.Seconds(3.5);
    EXPECT_EQ(calls.back(), "rewarded available");
}

TEST_F(SandboxIronSourceAgentTest, AnInterstitialLoadsOpensAndClosesInTheClientsOrder) {
    Start();
    agent().loadInterstitial();
    run.Seconds(1.0);
    ASSERT_TRUE(agent().isInterstitialReady());
    agent().showInterstitial();
    run.Frames(1);
    // The ad is used up as soon as it opens, not when it closes.
    EXPECT_FALSE(agent().isInterstitialReady());
    // Just past the 2 s for which the close button is held back.
    run.Seconds(2.1);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"interstitial ready", "interstitial opened", "interstitial shown",
                            "impression interstitial", "interstitial closed"}));
    // Nothing was loaded after the first show, so this one fails with code 1023.
    agent().showInterstitial();
    run.Frames(1);
    EXPECT_EQ(calls.back(), "interstitial show failed 1023");
}

// A load made while an interstitial is ready answers too, with that ad and whatever the fill,
// so a caller that waits for the answer is not left waiting for good.
TEST_F(SandboxIronSourceAgentTest, ALoadWhileAnInterstitialIsReadyAnswersReadyAgain) {
    Start();
    agent().loadInterstitial();
    run.Seconds(1.0);
    // Changes only what a new request would get; the ad already held is not affected.
    run.config().levelplay.interstitial.fill = 0.0f;
    agent().loadInterstitial();
    run.Seconds(1.0);
    EXPECT_EQ(calls, (Calls{"interstitial ready", "interstitial ready"}));
    EXPECT_TRUE(agent().isInterstitialReady());
}

TEST_F(SandboxIronSourceAgentTest, InterstitialLoadErrorsCarryTheirCodes) {
    Start();
    run.config().levelplay.interstitial.fill = 0.0f;
    agent().loadInterstitial();
    run.Seconds(1.0);
    // The fill is still 0 here, yet the second answer is 520 and not 509, so a forced failure is
    // decided before the fill.
    run.config().levelplay.interstitial.failLoad = true;
    run.config().levelplay.interstitial.loadErrorCode = 520;
    run.config().levelplay.interstitial.loadErrorMessage = "No internet connection";
    agent().loadInterstitial();
    run.Seconds(1.0);
    EXPECT_EQ(calls, (Calls{"interstitial failed 509 No ads to show",
                            "interstitial failed 520 No internet connection"}));
}

TEST_F(SandboxIronSourceAgentTest, ARewardedVideoRewardsAfterItsCountDownThenReloads) {
    Start();
    ASSERT_TRUE(agent().isRewardedVideoAvailable());
    agent().showRewardedVideo();
    // Long enough for the count-down to finish, so the reward is listed before the close.
    run.Seconds(5.5);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"rewarded opened", "rewarded unavailable", "impression rewarded_video",
                            "rewarded 10 coins", "rewarded closed"}));
    // The next video is loaded without a call, and its arrival is reported because showing the
    // first one had made the state unavailable.
    run.Seconds(3.5);
    EXPECT_EQ(calls.back(), "rewarded available");
}

TEST_F(SandboxIronSourceAgentTest, ARewardedShowWithNothingReadyOrAForcedFailureFails) {
    // Set before Start so that the first automatic load finds nothing. Start then clears the
    // "rewarded unavailable" entry, which is why the expected list begins with the failed show.
    run.config().levelplay.rewarded.fill = 0.0f;
    Start();
    agent().showRewardedVideo();
    run.Frames(1);
    run.config().levelplay.rewarded.fill = 1.0f;
    run.Seconds(3.5);
    ASSERT_TRUE(agent().isRewardedVideoAvailable());
    // The video is available, so the failure comes from this setting and carries the configured
    // code 1022 in place of 1023.
    run.config().levelplay.rewarded.failShow = true;
    run.config().levelplay.rewarded.showErrorCode = 1022;
    run.config().levelplay.rewarded.showErrorMessage = "Show Fail - Ad expired";
    agent().showRewardedVideo();
    run.Frames(1);
    EXPECT_EQ(calls,
              (Calls{"rewarded show failed 1023 Show Fail - No ads to show", "rewarded available",
                     "rewarded show failed 1022 Show Fail - Ad expired"}));
    EXPECT_FALSE(run.Find("SandboxFullScreenAd"));
}

TEST_F(SandboxIronSourceAgentTest, ABannerShowsAtItsPositionAndADestroyDropsALoadInFlight) {
    Start();
    // A reference to the shared BANNER size, not a copy, so the adaptive width set here is visible
    // to other users of it until the last line of the test switches it off.
    IronSourceBannerSize& size = IronSourceBannerSize::BANNER();
    size.SetAdaptive(true, 360);
    agent().loadBanner(size, IronSourceBannerPosition::TOP);
    run.Seconds(1.0);
    ASSERT_TRUE(run.Showing("SandboxLevelPlayBanner/Ad"));
    auto* rect = run.Find("SandboxLevelPlayBanner/Ad")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 1.0f));
    // The adaptive width of 360 over the banner height of 50 gives 7.2; a ratio is independent of
    // the canvas scale.
    EXPECT_EQ(rect->sizeDelta.x / rect->sizeDelta.y, 360.0f / 50.0f);
    agent().hideBanner();
    EXPECT_FALSE(run.Showing("SandboxLevelPlayBanner"));
    agent().displayBanner();
    EXPECT_TRUE(run.Showing("SandboxLevelPlayBanner"));
    agent().destroyBanner();
    // This load is destroyed before it can answer. The expected list therefore holds one "banner
    // loaded", from the first load, and no banner object appears later.
    agent().loadBanner(size, IronSourceBannerPosition::BOTTOM);
    agent().destroyBanner();
    run.Seconds(1.0);
    EXPECT_FALSE(run.Find("SandboxLevelPlayBanner"));
    EXPECT_EQ(calls, (Calls{"banner loaded", "impression banner"}));
    size.SetAdaptive(false);
}

TEST_F(SandboxIronSourceAgentTest, TheTestSuiteNeedsAStartedClientAndPausesAreKept) {
    engine::LogCapture log;
    // Before init the call only writes a log line; it is not remembered and carried out after the
    // start.
    agent().launchTestSuite();
    EXPECT_FALSE(sandboxAgent().testSuiteLaunched());
    EXPECT_TRUE(log.Contains("the test suite needs a started client"));
    Start();
    agent().launchTestSuite();
    agent().onApplicationPause(true);
    agent().onApplicationPause(false);
    EXPECT_TRUE(sandboxAgent().testSuiteLaunched());
    EXPECT_TRUE(run.Showing("SandboxFullScreenAd"));
    // Pauses are kept as a list in call order, so a pause and its resume can be told apart.
    EXPECT_EQ(sandboxAgent().pauses(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace sdk::levelplay
