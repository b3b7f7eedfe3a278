/*
 * Drives the ad adapter against a sandboxed client and checks what reaches that client and what
 * comes back as signals, flags and log lines. A test builds its own run, sets the settings,
 * preferences or sandbox config it needs, starts the adapter and then advances simulated time,
 * because loads finish later than the call that asks for them. Listeners and log captures have to
 * be in place before the step they watch. State that outlives a run, such as the shared banner
 * size, is reset by hand.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mediation/Switchyard.h"
#include "mediation/networks/SY_IronSource.h"
#include "sdk/levelplay/SandboxIronSourceAgent.h"
#include "tests/mediation/SY_NetworksTestRun.h"

namespace switchyard {
namespace {

using engine::LogLevel;
using sdk::levelplay::IronSourceBannerPosition;
using sdk::test::Calls;
using test::Counted;
using test::Logged;
using test::NetworkRun;

using IronSourceMetaData = std::vector<std::pair<std::string, std::string>>;

// The core's object with the adapter beside it, as the core creates it.
struct IronSourceRun : NetworkRun {
    // The base constructors have registered the component types and installed the settings before
    // this body runs, so both components can be added here. Nothing is initialised yet, which
    // leaves tests free to change settings, preferences or sandbox config before they call Start
    // or Initialize.
    IronSourceRun() {
        core = &CreateCore();
        ironSource = &core->object().AddComponent<SY_IronSource>();
    }
    sdk::levelplay::SandboxIronSourceAgent& agent() { return sandbox().levelplay(); }
    // Initialised with the consent the preference store holds.
    void Start() {
        // Consent is passed on before Initialize, so the client already has it when it starts. The
        // half second afterwards gives the client time to report success; tests that must look at
        // the state before that call Initialize themselves.
        core->SetGDPRConsentState();
        ironSource->Initialize("app-key-1234");
        Seconds(0.5);
    }

    // Both components belong to the engine object, so these pointers own nothing, and ironSource
    // must not be used after its object is destroyed.
    Switchyard* core = nullptr;
    SY_IronSource* ironSource = nullptr;
};

// Compares the complete metadata list for both audiences. No consent preference is stored in
// either pass, which counts as consent given, so do_not_sell is "false" both times.
TEST(SY_IronSource, ChildDirectedStatusAndConsentReachTheNetworksAsMetaData) {
    // The order of the entries matters as much as their values. Pangle_COPPA takes "1" or "0"
    // where the other flags take words, and the content rating is a named level, so the values
    // cannot all be produced by one bool-to-text conversion.
    const IronSourceMetaData childDirected = {{"do_not_sell", "false"},
                                              {"is_child_directed", "true"},
                                              {"is_deviceid_optout", "true"},
                                              {"Google_Family_Self_Certified_SDKS", "true"},
                                              {"AdColony_COPPA", "true"},
                                              {"AdColony_APP_Child_Directed", "true"},
                                              {"AppLovin_AgeRestrictedUser", "true"},
                                              {"AdMob_TFCD", "true"},
                                              {"AdMob_TFUA", "true"},
                                              {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G"},
                                              {"Meta_Mixed_Audience", "true"},
                                              {"Vungle_coppa", "true"},
                                              {"Mintegral_COPPA", "true"},
                                              {"Pangle_COPPA", "1"},
                                              {"UnityAds_coppa", "true"},
                                              {"Facebook_IS_CacheFlag", "ALL"}};
    // Two entries are the same as in the list above, do_not_sell and Facebook_IS_CacheFlag:
    // neither follows the child-directed setting.
    const IronSourceMetaData general = {{"do_not_sell", "false"},
                                        {"is_child_directed", "false"},
                                        {"is_deviceid_optout", "false"},
                                        {"Google_Family_Self_Certified_SDKS", "false"},
                                        {"AdColony_COPPA", "false"},
                                        {"AdColony_APP_Child_Directed", "false"},
                                        {"AppLovin_AgeRestrictedUser", "false"},
                                        {"AdMob_TFCD", "false"},
                                        {"AdMob_TFUA", "false"},
                                        {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_T"},
                                        {"Meta_Mixed_Audience", "false"},
                                        {"Vungle_coppa", "false"},
                                        {"Mintegral_COPPA", "false"},
                                        {"Pangle_COPPA", "0"},
                                        {"UnityAds_coppa", "false"},
                                        {"Facebook_IS_CacheFlag", "ALL"}};
    for (const auto& [isChildDirected, expected] :
         {std::pair{true, childDirected}, std::pair{false, general}}) {
        SCOPED_TRACE(isChildDirected ? "child directed" : "general audience");
        IronSourceRun run;
        // Set before the consent and Initialize calls, since the metadata is built from this
        // setting during them.
        run.settings->ChildDirected = isChildDirected;
        engine::LogCapture capture;
        run.core->SetGDPRConsentState();
        run.ironSource->Initialize("app-key-1234");
        // Vector equality fails on a missing, extra, repeated or reordered entry. No time has been
        // advanced, so the metadata has to be sent within the two calls above and not from a later
        // callback.
        EXPECT_EQ(run.agent().metaDataCalls(), expected);
        EXPECT_TRUE(run.agent().trackNetworkState());
        EXPECT_FALSE(capture.Contains("app-key-1234")) << "the application key is never logged";
    }
}

TEST(SY_IronSource, ConsentIsReadFromThePreferenceTheConsentFlowWrites) {
    struct Case {
        const char* name;
        // An empty optional leaves the key unwritten, which is a different case from a stored 0.
        std::optional<int> preference;
        bool consent;
    };
    // A missing key means consent, while a stored 0 means none. Reading the preference with a
    // default of 0 would therefore break the first case.
    const Case cases[] = {{"never asked", std::nullopt, true},
                          {"flow not completed", 0, false},
                          {"flow completed", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IronSourceRun run;
        // Has to come before Start, which reads the preference and passes the result to the
        // client.
        if (c.preference) run.runtime->prefs().SetInt("ConsentState", *c.preference);
        run.Start();
        EXPECT_EQ(run.agent().consent(), c.consent);
        // do_not_sell is the inverse of consent: a stored 0 gives consent false and "true" here.
        EXPECT_EQ(run.agent().metaData("do_not_sell"), c.consent ? "false" : "true");
    }
}

TEST(SY_IronSource, StartUpReportsReadyOnceAndRunsTheTestSuiteOnlyInTestMode) {
    struct Case {
        bool testMode;
        bool testSuite;
        bool validation;
    };
    // The suite needs both switches. With test mode on and the suite off, or the suite on and test
    // mode off, it must stay closed; only the first case opens it.
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.testMode << c.testSuite << c.validation);
        IronSourceRun run;
        run.settings->TestMode = c.testMode;
        run.settings->TestSuite = c.testSuite;
        run.settings->Validation = c.validation;
        // Subscribed before Start, because the success signal is raised during Start's half second
        // and a later listener would miss it.
        auto ready = Counted(run.ironSource->OnNetworkInitializeSuccess);
        engine::LogCapture capture;
        run.Start();
        EXPECT_EQ(*ready, 1);
        EXPECT_TRUE(run.ironSource->isInitialized);
        EXPECT_TRUE(capture.Contains("SDK initialization successful !"));
        EXPECT_EQ(run.agent().testSuiteLaunched(), c.testMode && c.testSuite);
        EXPECT_EQ(run.agent().integrationValidated(), c.validation);
        EXPECT_EQ(run.agent().events.onSdkInitializationCompletedEvent.Count(), 0u)
            << "the start-up handler unsubscribes itself";
    }
}

// A pause that arrives before start-up is dropped, not queued: three calls are made and the client
// sees the last two, in order.
TEST(SY_IronSource, PausesReachTheClientOnlyOnceItHasStarted) {
    IronSourceRun run;
    run.ironSource->OnApplicationPause(true);
    run.Start();
    run.ironSource->OnApplicationPause(true);
    run.ironSource->OnApplicationPause(false);
    EXPECT_EQ(run.agent().pauses(), (std::vector<bool>{true, false}));
}

TEST(SY_IronSource, TheBannerSitsAtTheTopUnlessSetToTheBottom) {
    struct Case {
        int32_t setting;
        IronSourceBannerPosition expected;
        bool warns;
    };
    // Settings 1 and 2 are the valid positions. 0 and 3 lie just outside on either side, and both
    // fall back to the top with a warning.
    const Case cases[] = {{1, IronSourceBannerPosition::TOP, false},
                          {2, IronSourceBannerPosition::BOTTOM, false},
                          {0, IronSourceBannerPosition::TOP, true},
                          {3, IronSourceBannerPosition::TOP, true}};
    // One run serves all cases, because the position is worked out from the current settings at
    // each call and nothing is cached between them.
    IronSourceRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        run.settings->BannerPosition = c.setting;
        // A new capture per case keeps a warning from an earlier case out of this one's result.
        engine::LogCapture capture;
        EXPECT_EQ(SY_IronSource::GetBannerPosition(), c.expected);
        EXPECT_EQ(Logged(capture, LogLevel::Warning,
                         "IronSource Banner Position not set. Defaulting to Top Center."),
                  c.warns);
    }
}

TEST(SY_IronSource, ABannerLoadsOnceAsAnAdaptiveBannerAndIsShownOnlyWhenAsked) {
    IronSourceRun run;
    run.Start();
    SY_IronSource& ironSource = *run.ironSource;
    // The shared size object outlives runs: start it from the client's defaults.
    auto& size = sdk::levelplay::IronSourceBannerSize::BANNER();
    // Clearing both switches first means that finding them on later proves RequestBanner set them,
    // not an earlier test in the same process.
    size.SetAdaptive(false);
    size.SetRespectAndroidCutouts(false);
    auto loaded = Counted(ironSource.OnBannerLoadSuccess);
    engine::LogCapture capture;
    ironSource.RequestBanner();
    // The first request is still in flight because no time has passed, so this one is turned away
    // with a log line. The single load counted below confirms that it started nothing.
    ironSource.RequestBanner();
    EXPECT_TRUE(
        Logged(capture, LogLevel::Info, "Request to load IronSource Banner Ad already in queue."));
    EXPECT_TRUE(size.isAdaptive());
    EXPECT_EQ(size.width(), 320);
    EXPECT_TRUE(size.respectsAndroidCutouts());
    run.Seconds(1.0);
    EXPECT_EQ(*loaded, 1);
    EXPECT_TRUE(ironSource.IsBannerAvailable());
    EXPECT_FALSE(ironSource.IsBannerRequestInQueue());
    // Loading and showing are separate states: the banner is available here, yet not on screen
    // until ShowBanner is called.
    EXPECT_FALSE(ironSource.IsBannerAdShowing());
    // The match is split around the eCPM figure, so the test does not depend on the revenue the
    // sandbox reports.
    EXPECT_TRUE(capture.Contains("Banner Ad Loaded: Network '(sandbox)' eCPM '("));
    EXPECT_TRUE(capture.Contains(")' Country '(DE)'"));

    ironSource.ShowBanner();
    EXPECT_TRUE(ironSource.IsBannerAdShowing());
    // Destroying drops the loaded ad as well as hiding it, so both flags clear.
    ironSource.DestroyBanner();
    EXPECT_FALSE(ironSource.IsBannerAvailable());
    EXPECT_FALSE(ironSource.IsBannerAdShowing());
}

TEST(SY_IronSource, FailedLoadsClearTheirFlagsAndRaiseOneFailure) {
    IronSourceRun run;
    // Both formats fail in the same run, which also shows that one failure does not raise the
    // other's signal.
    run.config().levelplay.banner.failLoad = true;
    run.config().levelplay.interstitial.failLoad = true;
    run.config().levelplay.interstitial.loadErrorCode = 520;
    run.config().levelplay.interstitial.loadErrorMessage = "No internet connection";
    run.Start();
    SY_IronSource& ironSource = *run.ironSource;
    auto bannerFailed = Counted(ironSource.OnBannerLoadFailed);
    auto interstitialFailed = Counted(ironSource.OnInterstitialLoadFailedEvent);
    engine::LogCapture capture;
    ironSource.RequestBanner();
    ironSource.RequestInterstitial();
    run.Seconds(1.5);
    EXPECT_EQ(*bannerFailed, 1);
    EXPECT_EQ(*interstitialFailed, 1);
    // The queue flags matter most: one left set after a failure would make each later request be
    // refused as already in queue. Joining the flags with "or" makes a single leftover fail the
    // check.
    EXPECT_FALSE(ironSource.isBannerRequestInQueue || ironSource.isBannerAvailable ||
                 ironSource.isInterstitialRequestInQueue || ironSource.isInterstitialAvailable);
    EXPECT_TRUE(capture.Contains("Banner Failed to load: "));
    // The code and message set in the sandbox config must come through unchanged into the log
    // text.
    EXPECT_TRUE(
        capture.Contains("IronSource Interstitial Ad Failed to Load: Error Code '(520)' "
                         "Description '(No internet connection)"));
}

TEST(SY_IronSource, AnInterstitialShowWaitsTheAdDelayInRealTimeEvenWhileTheGameIsPaused) {
    IronSourceRun run;
    // With a delay of 3 seconds the ad must still be absent 2.8 seconds after the show call and
    // present at 3.2, the two points checked below.
    run.settings->AdDelay = 3.0f;
    run.Start();
    SY_IronSource& ironSource = *run.ironSource;
    Calls calls;
    test::Record(ironSource.OnInterstitialLoadSuccessEvent, calls, "ready");
    test::Record(ironSource.OnInterstitialShowEvent, calls, "opened");
    test::Record(ironSource.OnInterstitialCloseEvent, calls, "closed");
    ironSource.RequestInterstitial();
    engine::LogCapture capture;
    ironSource.RequestInterstitial();
    EXPECT_TRUE(capture.Contains("Request to load IronSource Interstitial Ad already in queue."));
    run.Seconds(1.0);
    ASSERT_TRUE(ironSource.IsInterstitialAvailable());

    // Stopped after the load and before the show, so a delay counted in scaled game time would
    // never end. Seconds still advances real time.
    run.runtime->time().SetTimeScale(0.0);
    ironSource.ShowInterstitial();
    run.Seconds(2.8);
    EXPECT_FALSE(run.Find("SandboxFullScreenAd"));
    run.Seconds(0.4);
    EXPECT_TRUE(run.Showing("SandboxFullScreenAd"));
    // Availability is cleared once the ad opens, so the same ad cannot be shown twice.
    EXPECT_FALSE(ironSource.IsInterstitialAvailable());
    run.Seconds(2.5);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    // Comparing the whole list checks the order and that each signal was raised once.
    EXPECT_EQ(calls, (Calls{"ready", "opened", "closed"}));
}

TEST(SY_IronSource, RewardedVideosPayOnceAndAnEarlyCloseSaysItPaidNothing) {
    IronSourceRun run;
    SY_IronSource& ironSource = *run.ironSource;
    Calls calls;
    // Listeners go on before anything is shown, so the call made before Start would leave an
    // "opened" entry if it had any effect.
    test::Record(ironSource.OnRewardedLoadSuccessEvent, calls, "available");
    test::Record(ironSource.OnRewardedShowEvent, calls, "opened");
    test::Record(ironSource.OnRewardedCompleteEvent, calls, "reward");
    test::Record(ironSource.OnRewardedSkippedEvent, calls, "no reward");
    test::Record(ironSource.OnRewardedCloseEvent, calls, "close");
    ironSource.ShowRewardedVideo();  // nothing loaded: nothing happens
    run.Start();
    // No request is made: the rewarded ad becomes available by itself after start-up.
    run.Seconds(1.5);
    ASSERT_TRUE(ironSource.IsRewardedAvailable());
    ironSource.ShowRewardedVideo();
    run.Seconds(6.0);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    // The list has no "close" even though that signal is recorded. A watched ad ends with the
    // reward alone, so code waiting for the end of an ad must listen to the reward and skipped
    // signals.
    EXPECT_EQ(calls, (Calls{"available", "opened", "reward"}));

    // The listeners stay attached; clearing the list lets the second ad be compared on its own.
    calls.clear();
    run.Seconds(3.0);  // the client loads the next one by itself
    ASSERT_TRUE(ironSource.IsRewardedAvailable());
    ironSource.ShowRewardedVideo();
    // Closed after 2.5 seconds instead of 6, too early for the reward, so the skipped signal takes
    // its place.
    run.Seconds(2.5);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"available", "opened", "no reward"}));
}

TEST(SY_IronSource, ANoFillRewardedVideoReportsItselfUnavailable) {
    IronSourceRun run;
    // A fill of 0 leaves the client with no ad to offer. It is set before Start because the
    // rewarded load begins without a request.
    run.config().levelplay.rewarded.fill = 0.0f;
    auto failed = Counted(run.ironSource->OnRewardedLoadFailedEvent);
    engine::LogCapture capture;
    run.Start();
    run.Seconds(1.5);
    EXPECT_EQ(*failed, 1);
    EXPECT_TRUE(capture.Contains("IronSource Rewarded Ad is not available at the moment."));
    EXPECT_FALSE(run.ironSource->IsRewardedAvailable());
}

TEST(SY_IronSource, DestroyingTheAdapterUnsubscribesEveryClientCallback) {
    IronSourceRun run;
    // Start is avoided here: its half second would let the start-up handler remove itself, and the
    // zero count for that signal would then say nothing about destruction.
    run.ironSource->Initialize("app-key-1234");
    sdk::levelplay::SandboxIronSourceAgent& agent = run.agent();
    // Proves that a subscription existed, without which the zeros below would pass for an adapter
    // that never subscribed.
    EXPECT_EQ(agent.bannerEvents.onAdLoadedEvent.Count(), 1u);
    run.runtime->Destroy(run.ironSource->object());
    // The counts are read one frame after the destroy call, so the test does not promise that they
    // drop at once.
    run.Frames(1);
    EXPECT_EQ(agent.events.onSdkInitializationCompletedEvent.Count(), 0u);
    EXPECT_EQ(agent.events.onImpressionDataReadyEvent.Count(), 0u);
    EXPECT_EQ(agent.bannerEvents.onAdLoadedEvent.Count(), 0u);
    EXPECT_EQ(agent.bannerEvents.onAdLoadFailedEvent.Count(), 0u);
    EXPECT_EQ(agent.interstitialEvents.onAdReadyEvent.Count(), 0u);
    EXPECT_EQ(agent.interstitialEvents.onAdClosedEvent.Count(), 0u);
    EXPECT_EQ(agent.rewardedVideoEvents.onAdAvailableEvent.Count(), 0u);
    EXPECT_EQ(agent.rewardedVideoEvents.onAdRewardedEvent.Count(), 0u);
}

}  // namespace
}  // namespace switchyard
