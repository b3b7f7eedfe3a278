#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "mediation/analytics/SY_GameAnalytics.h"
#include "mediation/networks/SY_AdMob.h"
#include "mediation/networks/SY_IronSource.h"
#include "mediation/privacy/SY_PrivacyConsent.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "sdk/levelplay/SandboxIronSourceAgent.h"
#include "tests/mediation/SwitchyardTestRun.h"

namespace switchyard {
namespace {

using test::Networks;
using test::PlacementNames;
using test::RaiseCount;
using test::SwitchyardRun;

constexpr const char* kAllReady = "netowrks have been initialized successfully !";

// Nothing that talks to an ad network or analytics exists, or has been asked anything, until the
// player has answered the consent form.
TEST(Switchyard, NothingReachesANetworkBeforeConsentSettles) {
    SwitchyardRun run;
    run.config().cmp.gdprApplies = true;
    Switchyard& core = run.Start();
    run.Seconds(5.0);

    EXPECT_TRUE(run.Showing("SandboxConsentForm")) << "the form waits for the player";
    EXPECT_FALSE(run.capture.Contains("Initializing Mediation !"));
    EXPECT_EQ(core.object().GetComponent<SY_AdMob>(), nullptr);
    EXPECT_EQ(core.object().GetComponent<SY_IronSource>(), nullptr);
    EXPECT_EQ(core.object().GetComponent<SY_GameAnalytics>(), nullptr);
    sdk::Sandbox& sandbox = sdk::Sandbox::Current();
    EXPECT_FALSE(sandbox.levelplay().initialized());
    EXPECT_TRUE(sandbox.levelplay().metaDataCalls().empty());
    EXPECT_FALSE(sandbox.analytics().IsInitialized());
    EXPECT_FALSE(core.IsInitialized());

    ASSERT_TRUE(run.Tap("SandboxConsentForm/Panel/Accept"));
    ASSERT_TRUE(run.Until([&] { return core.IsInitialized(); }));
    EXPECT_EQ(run.capture.Count("Switchyard: Initializing Mediation !"), 1u);
    EXPECT_TRUE(sandbox.levelplay().initialized());
    EXPECT_TRUE(sandbox.analytics().IsInitialized());
}

// Outside test mode the mediation key is the platform's from the settings; in test mode (the
// backend's test-ads switch) it is the settings' demo key, and the test suite is asked for. No
// key is ever logged.
TEST(Switchyard, TheMediationKeyFollowsTestMode) {
    struct Case {
        const char* name;
        std::optional<std::vector<quillon::shared::AdConfig>> adConfigs;
        bool testSuite;
        std::string key;
        bool suiteAsked;
    };
    const Case cases[] = {
        {"no server data", std::nullopt, true, "sandbox-medkey-google", false},
        {"server data, test ads", std::vector<quillon::shared::AdConfig>{}, false, "5a1f9c3e",
         false},
        {"test ads and test suite", std::vector<quillon::shared::AdConfig>{}, true, "5a1f9c3e",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchyardRun run({Networks::MEDIATION});
        SYSettings::Instance()->TestSuite = c.testSuite;
        Switchyard& core = run.Start(c.adConfigs);
        ASSERT_TRUE(run.Until([&] { return core.IsInitialized(); }));
        EXPECT_EQ(core.mediationKey(), c.key);
        const auto& metaData = sdk::Sandbox::Current().levelplay().metaDataCalls();
        bool suiteAsked = std::find(metaData.begin(), metaData.end(),
                                    std::pair<std::string, std::string>{
                                        "is_test_suite", "enable"}) != metaData.end();
        EXPECT_EQ(suiteAsked, c.suiteAsked);
        EXPECT_EQ(SYSettings::GetValidation(), c.suiteAsked);
        for (const engine::LogLine& line : run.capture.Lines())
            EXPECT_EQ(line.message.find(c.key), std::string::npos) << line.message;
    }
}

// The core becomes initialised on the ready report that makes the count equal the length of the
// priority list, whichever adapter sends it; reports past the count change nothing.
TEST(Switchyard, ReadyReportsCountAgainstThePriorityList) {
    struct Case {
        const char* name;
        std::vector<Networks> priority;
        const char* mediationKey;
        bool initialized;
        int reports;
    };
    const Case cases[] = {
        {"one entry, two adapters", {Networks::MEDIATION}, "sandbox-medkey-google", true, 2},
        {"two entries", {Networks::ADMOB, Networks::MEDIATION}, "sandbox-medkey-google", true, 2},
        {"no mediation key", {Networks::ADMOB, Networks::MEDIATION}, "", false, 1},
        {"empty list", {}, "sandbox-medkey-google", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchyardRun run(c.priority);
        SYSettings::Instance()->MEDKEY_Google = c.mediationKey;
        RaiseCount ready(Switchyard::Events().OnNetworksInitializeEvent);
        Switchyard& core = run.Start();
        run.Seconds(3.0);

        EXPECT_EQ(core.networkCounter(), c.reports);
        EXPECT_EQ(core.IsInitialized(), c.initialized);
        EXPECT_EQ(ready(), c.initialized ? 1 : 0);
        EXPECT_EQ(run.capture.Count(kAllReady), c.initialized ? 1u : 0u);
        EXPECT_EQ(core.appOpenLoader() != nullptr, c.initialized) << "the overlay comes with it";
        if (c.initialized) {
            EXPECT_TRUE(run.capture.Contains(
                fmt::format("Switchyard: All ({}) netowrks have been initialized successfully !",
                            c.priority.size())));
        }
        if (!*c.mediationKey) {
            EXPECT_TRUE(run.capture.Contains(
                "Mediation key is empty. Aborting initialization ! Please check if mediation keys "
                "exist on server."));
            EXPECT_EQ(core.IronSource(), nullptr);
        }
    }
}

// The first batch (MREC, interstitial, rewarded) goes out once although both the scene change
// and the close of the first app-open ad ask for it; the scene change acts only the first time.
// The first-start handler armed before the change still shows the ad that loads.
TEST(Switchyard, TheFirstBatchOfRequestsGoesOutOnce) {
    SwitchyardRun run({Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    run.ChangeScene();
    run.ChangeScene();
    EXPECT_FALSE(core.firstStart());
    EXPECT_TRUE(core.appOpenShownAtfirstStart());
    ASSERT_TRUE(run.CloseFullScreenAd());
    run.Seconds(3.0);

    EXPECT_EQ(run.capture.Count("First App Open ad disabled due to scene change event."), 1u);
    EXPECT_EQ(run.capture.Count("Requesting Banner for network: ADMOB"), 1u);
    EXPECT_EQ(run.capture.Count("Requesting MREC Banner for network: ADMOB"), 1u);
    EXPECT_EQ(run.capture.Count("Requesting interstitial for network: ADMOB"), 1u);
    EXPECT_EQ(run.capture.Count("Requesting rewarded for network: ADMOB"), 1u);
}

// Resume shows an app-open ad only once the core is initialised and not within 2 s of real time
// after an interstitial closed.
TEST(Switchyard, ResumeShowsAnAppOpenAdOutsideTheBackgroundPause) {
    SwitchyardRun run({Networks::ADMOB});
    // No first-start app open: the first batch goes out at once, so an interstitial loads.
    run.disabledPlacements = {PlacementNames::AppOpen};
    Switchyard& core = run.Start();
    run.runtime->RunFrames(1);
    run.runtime->SendApplicationPause(false);
    EXPECT_FALSE(run.capture.Contains("Checking availability of App Open"));

    ASSERT_TRUE(run.Until([&] { return core.IsInitialized(); }));
    EXPECT_FALSE(core.firstStart());
    ASSERT_TRUE(run.UntilLogged("ADMOB App Open Ad Loaded !"));
    ASSERT_TRUE(run.UntilLogged("ADMOB Interstitial Ad Loaded !"));

    core.ShowInterstitial("LevelComplete", 0);
    EXPECT_TRUE(core.AreBackgroundAdsPaused());
    ASSERT_TRUE(run.CloseFullScreenAd());
    run.Seconds(1.0);
    run.runtime->SendApplicationPause(false);
    EXPECT_TRUE(run.capture.Contains("Cannot show App Open ad."));
    EXPECT_FALSE(run.Showing("SandboxFullScreenAd"));

    run.Seconds(1.1);
    EXPECT_FALSE(core.AreBackgroundAdsPaused());
    run.runtime->SendApplicationPause(false);
    EXPECT_TRUE(run.capture.Contains("Switchyard: Showing App Open for network: ADMOB"));
    EXPECT_TRUE(run.Showing("SandboxFullScreenAd"));
    EXPECT_TRUE(run.Showing("Switchyard/Loader"));
}

// Losing focus shows the overlay, which hides itself 2 s of real time later; before start-up
// there is no overlay and only the toggle is logged.
TEST(Switchyard, LosingFocusShowsTheOverlayForTwoSeconds) {
    SwitchyardRun run({Networks::ADMOB});
    run.config().gma.appOpen.fill = 0;
    Switchyard& core = run.Start();
    run.runtime->RunFrames(1);
    run.runtime->SendApplicationFocus(false);
    EXPECT_TRUE(run.capture.Contains("Switchyard: Toggling App Open Loader: True"));

    ASSERT_TRUE(run.Until([&] { return core.IsInitialized(); }));
    ASSERT_NE(core.appOpenLoader(), nullptr);
    EXPECT_FALSE(core.appOpenLoader()->activeSelf());
    run.runtime->time().SetTimeScale(0.0);
    run.runtime->SendApplicationFocus(false);
    EXPECT_TRUE(core.appOpenLoader()->activeSelf());
    run.Seconds(1.9);
    EXPECT_TRUE(core.appOpenLoader()->activeSelf());
    run.Seconds(0.2);
    EXPECT_FALSE(core.appOpenLoader()->activeSelf()) << "real time, while the game is paused";
}

// The application's notifications reach analytics as design events once it runs.
TEST(Switchyard, ApplicationNotificationsBecomeDesignEvents) {
    SwitchyardRun run({Networks::ADMOB});
    run.StartInitialized();
    run.runtime->SendApplicationPause(true);
    run.runtime->SendApplicationFocus(true);
    run.runtime->SendApplicationFocus(false);
    run.runtime->SendApplicationPause(false);
    std::vector<std::string> names;
    for (const auto& event : sdk::Sandbox::Current().analytics().events()) {
        if (event.kind == "design" && event.arguments.at(0).rfind("app_", 0) == 0)
            names.push_back(event.arguments[0]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"app_start", "app_pause", "app_focus", "app_unfocus",
                                               "app_resume"}));
}

// Consent passes through to the consent component, and answers safely before there is one.
TEST(Switchyard, ConsentQueriesAnswerBeforeAndAfterInitialize) {
    SwitchyardRun run;
    Switchyard& core = run.runtime->CreateObject("Switchyard").AddComponent<Switchyard>();
    EXPECT_FALSE(core.IsConsentRequired());
    EXPECT_FALSE(core.GetTCFConsentString().has_value());
    core.ShowConsentDialogue();

    run.config().cmp.gdprApplies = true;
    core.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(run.Until([&] { return run.Showing("SandboxConsentForm"); }));
    ASSERT_TRUE(run.Tap("SandboxConsentForm/Panel/Accept"));
    ASSERT_TRUE(run.Until([&] { return core.IsInitialized(); }));
    EXPECT_TRUE(core.IsConsentRequired());
    EXPECT_TRUE(core.GetTCFConsentString().has_value());
    EXPECT_TRUE(core.GetConsentState());

    core.ShowConsentDialogue();
    EXPECT_TRUE(core.AreBackgroundAdsPaused()) << "no app-open ad over the form";
    EXPECT_TRUE(run.Until([&] { return run.Showing("SandboxConsentForm"); }));
}

}  // namespace
}  // namespace switchyard
