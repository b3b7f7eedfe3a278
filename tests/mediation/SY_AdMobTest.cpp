/*
 * Drives the AdMob adapter against a sandbox client and checks what it requests, shows, logs and
 * signals. A test adjusts settings or sandbox behaviour on a run, starts the adapter, then
 * alternates adapter calls with steps of simulated time, because the client answers on later
 * frames. Rules shared by the formats are walked from one table of member pointers, and the
 * special cases of each format have tests of their own. Settings and sandbox options are set
 * before the step that reads them, and log captures are usually opened late so that earlier lines
 * do not count.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "mediation/networks/SY_AdMob.h"
#include "sdk/gma/AppOpenAd.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/SandboxMobileAds.h"
#include "tests/mediation/SY_NetworksTestRun.h"

namespace switchyard {
namespace {

using engine::LogLevel;
using quillon::shared::Platforms;
using sdk::gma::AdPosition;
using sdk::test::Calls;
using test::Counted;
using test::Logged;
using test::NetworkRun;

// One full-screen or view format of the adapter, as the tables below walk them.
struct AdMobFormat {
    const char* name;
    // The pointers to members let one loop reach the matching part of any run or adapter. They
    // bind after the dot, so admob.*format.loaded means admob.*(format.loaded), and a call needs
    // parentheses: (admob.*format.request)().
    sdk::FormatSandbox sdk::MobileAdsSandbox::*sandbox;
    void (SY_AdMob::*request)();
    engine::Signal<> SY_AdMob::*loaded;
    engine::Signal<> SY_AdMob::*failed;
    bool SY_AdMob::*inQueue;
    // App open refuses with a warning, the other formats with an info line, so the level has to be
    // part of the table.
    LogLevel refusalLevel;
    // For interstitial, MREC and banner this is just the beginning of the line; the adapter goes
    // on with the two conditions in parentheses, which a later test spells out.
    const char* refusal;
    // The client's error message follows directly, so spaces and punctuation at the end matter.
    const char* failureLine;
};

// The texts are compared with what the adapter writes, so their uneven prefixes and wording have
// to stay in step with it.
const AdMobFormat kAdMobFormats[] = {
    {"app open", &sdk::MobileAdsSandbox::appOpen, &SY_AdMob::RequestAppOpen,
     &SY_AdMob::OnAppOpenLoadSuccessEvent, &SY_AdMob::OnAppOpenLoadFailedEvent,
     &SY_AdMob::isAppOpenRequestInQueue, LogLevel::Warning,
     "AdMob: Cannot show App Open ad, another request is already in queue.",
     "Switchyard: App open ad failed to load an ad with error: "},
    {"interstitial", &sdk::MobileAdsSandbox::interstitial, &SY_AdMob::RequestInterstitial,
     &SY_AdMob::OnInterstitialLoadSuccessEvent, &SY_AdMob::OnInterstitialLoadFailedEvent,
     &SY_AdMob::isInterstitialRequestInQueue, LogLevel::Info,
     "AdMob: Cannot request Interstitial ad",
     "AdMob: Interstitial ad failed to load an ad with error : "},
    {"rewarded", &sdk::MobileAdsSandbox::rewarded, &SY_AdMob::RequestRewarded,
     &SY_AdMob::OnRewardedLoadSuccessEvent, &SY_AdMob::OnRewardedLoadFailedEvent,
     &SY_AdMob::isrewardedRequestInQueue, LogLevel::Info,
     "AdMob: Cannot show Rewarded ad, another request is already in queue.",
     "AdMob: Rewarded ad failed to load an ad with error : "},
    {"MREC", &sdk::MobileAdsSandbox::mrec, &SY_AdMob::RequestMRECBanner,
     &SY_AdMob::OnMRECBannerLoadSuccessEvent, &SY_AdMob::OnMRECBannerLoadFailedEvent,
     &SY_AdMob::isMRECRequestInQueue, LogLevel::Info, "AdMob: Cannot request MREC ad",
     "AdMob: MREC Banner ad failed to load with error: "},
    {"banner", &sdk::MobileAdsSandbox::banner, &SY_AdMob::RequestBanner,
     &SY_AdMob::OnBannerLoadSuccessEvent, &SY_AdMob::OnBannerLoadFailedEvent,
     &SY_AdMob::isBannerRequestInQueue, LogLevel::Info, "AdMob: Cannot request Banner ad",
     "AdMob: Banner ad failed to load with error: "},
};

// An adapter that has initialised, with its MREC position applied.
SY_AdMob& StartedAdMob(NetworkRun& run) {
    // The caller keeps the run alive for as long as it uses the returned reference.
    SY_AdMob& admob = run.Add<SY_AdMob>();
    admob.Initialize();
    // Half a second covers the client's answer and the update after it, which is when the position
    // is applied. Without the wait a test would start on an adapter that is still initialising.
    run.Seconds(0.5);
    return admob;
}

TEST(SY_AdMob, TestModeSwapsInTheSampleUnitsOnAndroidAndIosOnly) {
    struct Case {
        Platforms platform;
        bool testMode;
        // Written in the order banner, app open, MREC, interstitial, rewarded, as the "-google"
        // and "-apple" names below show. In the sample sets the banner and MREC units are the
        // same.
        AdMobAdUnits expected;
    };
    // UDP expects blank units even with test mode on, and the last case shows Apple going back to
    // its configured units when test mode is off.
    const Case cases[] = {
        {Platforms::Google,
         true,
         {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/9257395921",
          "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
          "ca-app-pub-3940256099942544/5224354917"}},
        {Platforms::Apple,
         true,
         {"ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/5575463023",
          "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/4411468910",
          "ca-app-pub-3940256099942544/1712485313"}},
        // Amazon uses Google's configured units and keeps them in test mode.
        {Platforms::Amazon,
         true,
         {"banner-google", "appopen-google", "mrec-google", "interstitial-google",
          "rewarded-google"}},
        {Platforms::UDP, true, {}},
        {Platforms::Apple,
         false,
         {"banner-apple", "appopen-apple", "mrec-apple", "interstitial-apple", "rewarded-apple"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(quillon::shared::NameOf(c.platform) + (c.testMode ? " test" : " live"));
        NetworkRun run;
        // Platform and test mode must be set before Initialize, which picks the units. They are
        // read right after it with no time passing, so the choice does not wait for the client.
        run.settings->Platform = c.platform;
        run.settings->TestMode = c.testMode;
        SY_AdMob& admob = run.Add<SY_AdMob>();
        admob.Initialize();
        EXPECT_EQ(admob.adUnits.AppOpenId, c.expected.AppOpenId);
        EXPECT_EQ(admob.adUnits.BannerId, c.expected.BannerId);
        EXPECT_EQ(admob.adUnits.MrecId, c.expected.MrecId);
        EXPECT_EQ(admob.adUnits.InterstitialId, c.expected.InterstitialId);
        EXPECT_EQ(admob.adUnits.RewardedId, c.expected.RewardedId);
    }
}

TEST(SY_AdMob, InitialisationConfiguresTheClientAndReportsReadyOnce) {
    for (bool childDirected : {true, false}) {
        SCOPED_TRACE(childDirected ? "child directed" : "general audience");
        NetworkRun run;
        run.settings->ChildDirected = childDirected;
        engine::LogCapture capture;
        SY_AdMob& admob = run.Add<SY_AdMob>();
        // The counter is attached before Initialize so that an early signal would be caught by the
        // zero check below.
        auto ready = Counted(admob.OnNetworkInitializeSuccess);
        admob.Initialize();
        // The child-directed tag must already be in place when Initialize returns, that is, before
        // the client has reported ready and any ad could be requested.
        EXPECT_EQ(
            sdk::gma::MobileAds::GetRequestConfiguration().TagForChildDirectedTreatment,
            childDirected ? sdk::gma::ChildDirectedTag::True : sdk::gma::ChildDirectedTag::False);
        EXPECT_TRUE(run.sandbox().gma().pauseOnBackground());
        EXPECT_TRUE(run.sandbox().gma().eventsOnMainThread());
        EXPECT_EQ(*ready, 0) << "the client answers on a later frame";
        // Two seconds is well beyond the client's answer, so a repeated ready signal would raise
        // the count above 1.
        run.Seconds(2.0);
        EXPECT_EQ(*ready, 1);
        EXPECT_EQ(capture.Count("Switchyard: AdMob: Initialization complete."), 1u);
    }
}

TEST(SY_AdMob, TheMrecPositionSettingAppliesOnTheUpdateAfterInitialisation) {
    struct Case {
        int32_t setting;
        AdPosition expected;
        bool warns;
    };
    // Settings 1 to 7 each name a position. 0 and 8 lie just outside that range and fall back to
    // Bottom with a warning, while 2 means Bottom and must not warn; the flag tells those apart.
    const Case cases[] = {{0, AdPosition::Bottom, true},       {1, AdPosition::Top, false},
                          {2, AdPosition::Bottom, false},      {3, AdPosition::TopLeft, false},
                          {4, AdPosition::TopRight, false},    {5, AdPosition::BottomLeft, false},
                          {6, AdPosition::BottomRight, false}, {7, AdPosition::Center, false},
                          {8, AdPosition::Bottom, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        NetworkRun run;
        run.settings->MRECPosition = c.setting;
        engine::LogCapture capture;
        SY_AdMob& admob = run.Add<SY_AdMob>();
        // Center is a marker that the adapter has not touched the field yet; the ready handler
        // below has to see it still there.
        admob.mrecPosition = AdPosition::Center;
        // The optional stays empty if the ready signal does not come, and an empty optional is not
        // equal to Center, so a missing signal fails the check as well.
        std::optional<AdPosition> atReady;
        admob.OnNetworkInitializeSuccess.Add([&] { atReady = admob.mrecPosition; });
        admob.Initialize();
        run.Seconds(1.0);
        EXPECT_EQ(atReady, AdPosition::Center) << "not applied while the client reports ready";
        EXPECT_EQ(admob.mrecPosition, c.expected);
        EXPECT_EQ(Logged(capture, LogLevel::Warning,
                         "AdMob: MREC Position not set. Defaulting to Bottom."),
                  c.warns);
    }
}

// Only 2 gives Bottom; 0, 1 and 3 all give Top. The position is read from the settings at each
// call, so one run serves every case and no adapter is needed.
TEST(SY_AdMob, TheBannerSitsAtTheBottomOnlyWhenSetSo) {
    const std::pair<int32_t, AdPosition> cases[] = {
        {0, AdPosition::Top}, {1, AdPosition::Top}, {2, AdPosition::Bottom}, {3, AdPosition::Top}};
    NetworkRun run;
    for (auto [setting, expected] : cases) {
        run.settings->BannerPosition = setting;
        EXPECT_EQ(SY_AdMob::GetBannerPosition(), expected) << setting;
    }
}

TEST(SY_AdMob, AnAppOpenAdIsUnavailableAnHourAfterItLoadedThoughTheClientCouldShowIt) {
    NetworkRun run;
    // The client's own limit is raised to four hours so that it cannot be the one to turn the ad
    // down; the one-hour limit under test belongs to the adapter.
    run.config().gma.appOpen.expiry = 4 * 3600.0;
    SY_AdMob& admob = StartedAdMob(run);
    auto shown = Counted(admob.OnAppOpenShowEvent);
    admob.RequestAppOpen();
    run.Seconds(1.0);
    ASSERT_TRUE(admob.IsAppOpenAvailable());
    auto now = std::chrono::system_clock::now();
    // The clock is read after the load, so load time plus 60 minutes can be at most now plus 60.
    // The lower bound leaves a minute for the time spent in between.
    EXPECT_GT(admob.appOpenExpireTime, now + std::chrono::minutes(59));
    EXPECT_LE(admob.appOpenExpireTime, now + std::chrono::minutes(60));

    // As if it had loaded 61 minutes ago.
    admob.appOpenExpireTime = now - std::chrono::minutes(1);
    // The client would still show the ad, so the refusal that follows comes from the adapter's
    // expiry time alone.
    EXPECT_TRUE(admob.appOpenAd->CanShowAd());
    EXPECT_FALSE(admob.IsAppOpenAvailable());
    engine::LogCapture capture;
    admob.ShowAppOpen();
    EXPECT_TRUE(Logged(capture, LogLevel::Warning, "AdMob: App Open ad is not available."));
    EXPECT_EQ(*shown, 0);
}

// No time passes between the two requests, so the first is still pending when the second arrives.
// The flag must stay set for the first, and one load signal must follow, not two.
TEST(SY_AdMob, ASecondRequestWhileOneIsInQueueIsRefusedAndTheFirstCompletes) {
    for (const AdMobFormat& format : kAdMobFormats) {
        SCOPED_TRACE(format.name);
        NetworkRun run;
        SY_AdMob& admob = StartedAdMob(run);
        auto loaded = Counted(admob.*format.loaded);
        (admob.*format.request)();
        // Opened after the first request, so the refusal found can only come from the second.
        engine::LogCapture capture;
        (admob.*format.request)();
        EXPECT_TRUE(Logged(capture, format.refusalLevel, format.refusal));
        EXPECT_TRUE(admob.*format.inQueue);
        run.Seconds(2.0);
        EXPECT_EQ(*loaded, 1);
        EXPECT_FALSE(admob.*format.inQueue);
    }
}

TEST(SY_AdMob, EveryLoadEndsInExactlyOneOutcomeAndClearsItsFlag) {
    struct Outcome {
        const char* name;
        float fill;
        bool failLoad;
        // Null stands for success; the checks below use it to decide which of the two signals is
        // due.
        const char* message;
    };
    // The failure case keeps the fill at 1 to show that failLoad wins over it. The no-fill case
    // also has "Network error." configured but must report "No fill.", because the configured text
    // belongs to real failures.
    const Outcome outcomes[] = {{"fill", 1.0f, false, nullptr},
                                {"no fill", 0.0f, false, "No fill."},
                                {"failure", 1.0f, true, "Network error."}};
    for (const AdMobFormat& format : kAdMobFormats) {
        for (const Outcome& outcome : outcomes) {
            SCOPED_TRACE(std::string(format.name) + ", " + outcome.name);
            NetworkRun run;
            sdk::FormatSandbox& sandbox = run.config().gma.*format.sandbox;
            sandbox.fill = outcome.fill;
            sandbox.failLoad = outcome.failLoad;
            sandbox.loadErrorMessage = "Network error.";
            SY_AdMob& admob = StartedAdMob(run);
            // Both signals are counted in every case, since the rule is one of them and not the
            // other: a load that failed must not also report success.
            auto loaded = Counted(admob.*format.loaded);
            auto failed = Counted(admob.*format.failed);
            engine::LogCapture capture;
            (admob.*format.request)();
            run.Seconds(3.0);
            EXPECT_EQ(*loaded, outcome.message ? 0 : 1);
            EXPECT_EQ(*failed, outcome.message ? 1 : 0);
            EXPECT_FALSE(admob.*format.inQueue);
            if (outcome.message) {
                EXPECT_TRUE(Logged(capture, LogLevel::Warning,
                                   std::string(format.failureLine) + outcome.message));
            }
        }
    }
}

TEST(SY_AdMob, RewardedAdsLoadWithAdvertisementsOffAndTheOtherFormatsDoNot) {
    NetworkRun run;
    SY_AdMob& admob = StartedAdMob(run);
    // Switched off after the start, so the adapter has to ask at each request and not rely on what
    // it learned while initialising.
    run.ads = false;
    engine::LogCapture capture;
    for (const AdMobFormat& format : kAdMobFormats) {
        // App open is left out, so nothing is claimed here about how it behaves with
        // advertisements off.
        if (format.sandbox == &sdk::MobileAdsSandbox::appOpen) continue;
        SCOPED_TRACE(format.name);
        (admob.*format.request)();
        bool rewarded = format.sandbox == &sdk::MobileAdsSandbox::rewarded;
        EXPECT_EQ(admob.*format.inQueue, rewarded);
        if (!rewarded) {
            // The ending names the reason. With "request in queue: false" the refusal is due to
            // advertisements being off and not to an earlier request.
            EXPECT_TRUE(Logged(capture, LogLevel::Info,
                               std::string(format.refusal) +
                                   " (advertisements enabled: false, request in queue: false)."));
        }
    }
}

TEST(SY_AdMob, AnEmptyAdUnitRefusesTheRequest) {
    NetworkRun run;
    // Cleared before the start because the adapter takes its units over during Initialize.
    run.settings->AdmobIDs_Google.AdUnits = {};
    SY_AdMob& admob = StartedAdMob(run);
    engine::LogCapture capture;
    admob.RequestInterstitial();
    admob.RequestRewarded();
    admob.RequestMRECBanner();
    admob.RequestBanner();
    for (const char* line : {"Cannot show AdMob Interstitial ad: AdUnit is empty",
                             "Cannot show AdMob Rewarded ad: AdUnit is empty",
                             "Cannot show AdMob MREC ad: AdUnit is empty",
                             "Cannot show AdMob banner ad: AdUnit is empty"})
        EXPECT_TRUE(Logged(capture, LogLevel::Warning, line)) << line;
    // A flag left set by a refused request would block later ones as already in queue.
    EXPECT_FALSE(admob.isInterstitialRequestInQueue || admob.isrewardedRequestInQueue ||
                 admob.isMRECRequestInQueue || admob.isBannerRequestInQueue);
}

// Each show logs its own warning and stops there. Time is advanced before the checks so that a
// late signal or a late full-screen object would still be noticed.
TEST(SY_AdMob, ShowsWithNothingLoadedRaiseNoShowNotification) {
    NetworkRun run;
    SY_AdMob& admob = StartedAdMob(run);
    Calls calls;
    test::Record(admob.OnAppOpenShowEvent, calls, "app open");
    test::Record(admob.OnInterstitialShowEvent, calls, "interstitial");
    test::Record(admob.OnRewardedShowEvent, calls, "rewarded");
    engine::LogCapture capture;
    admob.ShowAppOpen();
    admob.ShowInterstitial();
    admob.ShowRewarded();
    run.Seconds(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Logged(capture, LogLevel::Warning, "AdMob: App Open ad is not available."));
    EXPECT_TRUE(Logged(capture, LogLevel::Warning, "AdMob: Interstitial ad is not available."));
    EXPECT_TRUE(Logged(capture, LogLevel::Warning, "AdMob: Rewarded ad is not available."));
    EXPECT_FALSE(run.Find("SandboxFullScreenAd"));
}

TEST(SY_AdMob, AnInterstitialShowsAndReportsItsClose) {
    NetworkRun run;
    SY_AdMob& admob = StartedAdMob(run);
    Calls calls;
    test::Record(admob.OnInterstitialShowEvent, calls, "show");
    test::Record(admob.OnInterstitialCloseEvent, calls, "close");
    admob.RequestInterstitial();
    run.Seconds(1.0);
    ASSERT_TRUE(admob.IsInterstitialAvailable());
    engine::LogCapture capture;
    admob.ShowInterstitial();
    run.Seconds(2.5);
    // The ad is used up once it is shown: it already counts as unavailable while still on screen,
    // before the close.
    EXPECT_FALSE(admob.IsInterstitialAvailable());
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"show", "close"}));
    // The capture was opened after the load, so the paid line must come from the show itself.
    EXPECT_TRUE(capture.Contains("AdMob: Interstitial ad paid (2500 USD)."));
}

// A show that fails to open is not followed by a close, so code that waits for a close after each
// show would wait in vain here.
TEST(SY_AdMob, AFullScreenAdThatFailsToOpenRaisesNoClose) {
    NetworkRun run;
    run.config().gma.interstitial.failShow = true;
    run.config().gma.rewarded.failShow = true;
    run.config().gma.appOpen.failShow = true;
    run.config().gma.interstitial.showErrorMessage = "Blocked.";
    SY_AdMob& admob = StartedAdMob(run);
    Calls calls;
    test::Record(admob.OnInterstitialCloseEvent, calls, "interstitial closed");
    test::Record(admob.OnRewardedCloseEvent, calls, "rewarded closed");
    test::Record(admob.OnAppOpenClosedEvent, calls, "app open closed");
    admob.RequestInterstitial();
    admob.RequestRewarded();
    admob.RequestAppOpen();
    // All three loads must finish first; otherwise the shows would fail as unavailable and not as
    // failed openings.
    run.Seconds(1.5);
    engine::LogCapture capture;
    admob.ShowInterstitial();
    admob.ShowRewarded();
    admob.ShowAppOpen();
    run.Seconds(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Contains(
        "AdMob: Interstitial ad failed to open full screen content with error : Blocked."));
    EXPECT_TRUE(capture.Contains("AdMob: Rewarded ad failed to open full screen content"));
    EXPECT_TRUE(Logged(capture, LogLevel::Warning,
                       "AdMob: App open ad failed to open full screen content with error: "));
    // The formats differ after a failed show: interstitial and rewarded have to be requested
    // again, while app open can be tried again with the same ad.
    EXPECT_FALSE(admob.IsInterstitialAvailable());
    EXPECT_FALSE(admob.IsRewardedAvailable());
    EXPECT_TRUE(admob.IsAppOpenAvailable()) << "the app-open ad stays held and showable";
}

// Two shows on one adapter: the first stays open for more than six seconds and earns the reward,
// the second is closed after two and a half and does not. In both, the outcome is signalled before
// the close.
TEST(SY_AdMob, ARewardedShowPaysOnceAndAShowClosedEarlySaysItPaidNothing) {
    NetworkRun run;
    SY_AdMob& admob = StartedAdMob(run);
    Calls calls;
    test::Record(admob.OnRewardedCompleteEvent, calls, "reward");
    test::Record(admob.OnRewardedSkippedEvent, calls, "no reward");
    test::Record(admob.OnRewardedCloseEvent, calls, "close");

    admob.RequestRewarded();
    run.Seconds(1.5);
    engine::LogCapture capture;
    admob.ShowRewarded();
    run.Frames(2);
    // The expected calls have no extra entry for this tap, neither a second reward nor a skip, and
    // the ad already on screen carries on to its reward.
    admob.ShowRewarded();  // a second tap while the ad is on screen
    run.Seconds(6.0);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"reward", "close"}));
    EXPECT_EQ(capture.Count("Rewarded ad granted a reward: 10 coins"), 1u);

    // Cleared so that the second show is judged by its own signals.
    calls.clear();
    admob.RequestRewarded();
    run.Seconds(1.5);
    admob.ShowRewarded();
    run.Seconds(2.5);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    // The wait after the close is as long as the one that earned the first reward, so a reward
    // arriving late would show up in the list.
    run.Seconds(6.0);
    EXPECT_EQ(calls, (Calls{"no reward", "close"}));
}

// The banner reports loaded and then shown, the MREC shown and then loaded. Listeners that rely on
// the order need to treat the two differently.
TEST(SY_AdMob, BannerAndMrecAnnounceTheirLoadsInOppositeOrders) {
    NetworkRun run;
    SY_AdMob& admob = StartedAdMob(run);
    Calls calls;
    test::Record(admob.OnBannerLoadSuccessEvent, calls, "banner loaded");
    test::Record(admob.OnBannerShowEvent, calls, "banner shown");
    test::Record(admob.OnMRECBannerLoadSuccessEvent, calls, "mrec loaded");
    test::Record(admob.OnMRECBannerShowEvent, calls, "mrec shown");
    admob.ShowBanner();  // no view yet: requests one
    run.Seconds(1.0);
    admob.ShowMRECBanner();
    run.Seconds(1.0);
    EXPECT_EQ(calls, (Calls{"banner loaded", "banner shown", "mrec shown", "mrec loaded"}));
    EXPECT_TRUE(admob.IsBannerAdShowing());
    EXPECT_TRUE(admob.IsMRECBannerAdShowing());
    EXPECT_TRUE(run.Showing("SandboxMrec"));

    admob.HideMRECBanner();
    // What is on screen is checked after a frame has run, so that the change has reached the
    // scene.
    run.Frames(1);
    EXPECT_FALSE(admob.IsMRECBannerAdShowing());
    EXPECT_FALSE(run.Showing("SandboxMrec"));
    admob.DestroyBanner();
    // Destroying clears both states at once; no frame is run before these checks.
    EXPECT_FALSE(admob.IsBannerAvailable());
    EXPECT_FALSE(admob.IsBannerAdShowing());
}

// After a failed load the MREC view still exists, so "available" means that there is a view and
// not that it has content. Showing it raises the show signal without a new request, and destroying
// it is the step that lets the next show ask for an ad again.
TEST(SY_AdMob, AFailedMrecKeepsItsEmptyViewUntilDestroyed) {
    NetworkRun run;
    run.config().gma.mrec.failLoad = true;
    SY_AdMob& admob = StartedAdMob(run);
    auto shown = Counted(admob.OnMRECBannerShowEvent);
    auto destroyed = Counted(admob.OnMRECBannerDestroyEvent);
    admob.RequestMRECBanner();
    run.Seconds(1.0);
    EXPECT_TRUE(admob.IsMRECBannerAvailable());
    EXPECT_FALSE(admob.IsMRECBannerAdShowing());

    engine::LogCapture capture;
    // The show is called with the empty view in place, and the capture opened just before proves
    // that no request is logged.
    admob.ShowMRECBanner();
    EXPECT_FALSE(admob.IsMrecRequestInQueue()) << "the held view is shown, not reloaded";
    EXPECT_FALSE(capture.Contains("AdMob: Requesting MREC Banner Ad"));
    EXPECT_EQ(*shown, 1);
    run.Frames(1);
    EXPECT_FALSE(run.Showing("SandboxMrec")) << "reported displayed, but nothing is on screen";

    admob.DestroyMRECBanner();
    EXPECT_FALSE(admob.IsMRECBannerAvailable());
    EXPECT_EQ(*destroyed, 1);
    admob.ShowMRECBanner();
    EXPECT_TRUE(admob.IsMrecRequestInQueue()) << "with no view, a show requests one";
}

}  // namespace
}  // namespace switchyard
