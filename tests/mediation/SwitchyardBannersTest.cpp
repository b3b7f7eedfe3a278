/*
 * Plays banner, MREC, app-open and cross-promotion scenarios against a sandboxed runtime and
 * judges them by what is on screen, what was logged and which events were raised. A run object
 * owns the runtime and the log capture; settings go in before the core starts, since loading can
 * begin as soon as it does. Time moves only when a test runs frames, so a check placed directly
 * after a call sees just what that call did synchronously. Waits that later steps depend on are
 * asserted, so a timeout ends the test there.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "mediation/crosspromo/SY_QuillonAds.h"
#include "mediation/networks/SY_AdMob.h"
#include "tests/mediation/SwitchyardTestRun.h"

namespace switchyard {
namespace {

using test::Networks;
using test::PlacementNames;
using test::RaiseCount;
using test::SwitchyardRun;

// Object paths looked up in the running scene, so they must match the names of the sandbox's
// banner objects exactly.
constexpr const char* kLevelPlayBanner = "SandboxLevelPlayBanner";
constexpr const char* kMrec = "SandboxMrec";

// Banners come only from MEDIATION: it loads on the first scene change and shows itself; ADMOB
// at the position asked stops the walk with a warning and never falls through.
TEST(SwitchyardBanners, BannersRouteToMediationOnly) {
    {
        SCOPED_TRACE("MEDIATION first");
        SwitchyardRun run({Networks::MEDIATION, Networks::ADMOB});
        // Connected before start-up so that a show raised during loading is counted too.
        RaiseCount shown(Switchyard::Events().OnBannerAdShowEvent);
        Switchyard& core = run.StartInitialized();
        EXPECT_FALSE(run.capture.Contains("Requesting Banner for network")) << "not before";
        run.ChangeScene();
        ASSERT_TRUE(run.Until([&] { return run.Showing(kLevelPlayBanner); }));
        EXPECT_TRUE(core.IsBannerShowing());
        EXPECT_TRUE(run.capture.Contains("Switchyard: IronSource Banner Ad Loaded !"));
        EXPECT_GE(shown(), 1);

        // Starts empty, while run.capture still holds the lines of the first load; only this one
        // can prove that the repeated show logs nothing.
        engine::LogCapture again;
        core.ShowBanner(0);
        EXPECT_TRUE(again.Lines().empty()) << "a banner on screen: nothing to do";
        core.HideBanner();
        run.Seconds(0.1);
        EXPECT_FALSE(run.Showing(kLevelPlayBanner));
        core.DestroyBanner();
        EXPECT_FALSE(again.Contains("IronSource Banner Ad Destroyed !")) << "only a shown one";
    }
    {
        SCOPED_TRACE("ADMOB first");
        SwitchyardRun run({Networks::ADMOB, Networks::MEDIATION});
        Switchyard& core = run.StartInitialized();
        run.ChangeScene();
        // Time enough for a wrong fall-through to MEDIATION to log its request and put a banner
        // up.
        run.Seconds(3.0);
        EXPECT_TRUE(run.capture.Contains("Switchyard: Invalid network value (ADMOB) for banner."));
        EXPECT_FALSE(run.capture.Contains("Requesting Banner for network: MEDIATION"));
        EXPECT_FALSE(run.Showing(kLevelPlayBanner));
        engine::LogCapture show;
        core.ShowBanner(0);
        EXPECT_TRUE(show.Contains("Switchyard: Showing Banner for network: ADMOB"));
        // The one line is the show message itself: the walk ends at ADMOB without trying the next
        // network.
        EXPECT_EQ(show.Lines().size(), 1u);
    }
    {
        SCOPED_TRACE("MEDIATION fails, then ADMOB");
        SwitchyardRun run({Networks::MEDIATION, Networks::ADMOB});
        // Set before the core starts, so the very first banner load already fails.
        run.config().levelplay.banner.failLoad = true;
        run.StartInitialized();
        run.ChangeScene();
        ASSERT_TRUE(run.UntilLogged("IronSource Banner Ad Failed to load !"));
        // Outlasts a first back-off of 2 s: a retry would log a second MEDIATION request and raise
        // the count below from 1 to 2.
        run.Seconds(3.0);
        EXPECT_EQ(run.capture.Count("Invalid network value (ADMOB) for banner."), 1u);
        EXPECT_EQ(run.capture.Count("Requesting Banner for network: MEDIATION"), 1u)
            << "an invalid value stops without a back-off";
    }
}

// An MREC loads on its first show and is on screen as it arrives, displayed before loaded.
TEST(SwitchyardBanners, AnMRECIsShownBeforeItIsLoaded) {
    SwitchyardRun run({Networks::MEDIATION, Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    // Both handlers append to this one list, which keeps their relative order. It is declared
    // before the connections and so outlives the handlers that refer to it.
    std::vector<std::string> order;
    auto shown = engine::Connect(Switchyard::Events().OnMRECBannerAdShowEvent,
                                 [&] { order.push_back("shown"); });
    auto loaded = engine::Connect(Switchyard::Events().OnMRECBannerAdLoadSuccessEvent,
                                  [&] { order.push_back("loaded"); });
    core.ShowMRECBanner(0);
    // No frame has run since the call, so the walk passes MEDIATION within the call itself.
    EXPECT_TRUE(
        run.capture.Contains("Switchyard: MEDIATION MREC Support not available in IronSource!"));
    ASSERT_TRUE(run.Until([&] { return run.Showing(kMrec); }));
    // The MREC is visible before its load success is raised; this gives the second event time to
    // arrive.
    run.Seconds(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "loaded"}));
    EXPECT_TRUE(core.IsMRECBannerShowing());
}

// Hidden while still loading, the MREC is hidden as it arrives and its load success is not
// announced.
TEST(SwitchyardBanners, AnMRECHiddenWhileLoadingIsHiddenOnArrival) {
    SwitchyardRun run({Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    RaiseCount loaded(Switchyard::Events().OnMRECBannerAdLoadSuccessEvent);
    RaiseCount hidden(Switchyard::Events().OnMRECBannerAdHideEvent);
    core.ShowMRECBanner(0);
    // Makes sure the hide below lands while the request is pending; after arrival it would test an
    // ordinary hide instead.
    ASSERT_TRUE(core.AdMob()->isMRECRequestInQueue);
    core.HideMRECBanner();
    ASSERT_TRUE(run.UntilLogged("Hide MREC Banner after loading becase HideMREC was called !"));
    run.Seconds(0.1);
    EXPECT_FALSE(run.Showing(kMrec));
    EXPECT_FALSE(core.IsMRECBannerShowing());
    EXPECT_EQ(loaded(), 0);
    EXPECT_GE(hidden(), 1);
}

// A click hides the MREC one second of game time later.
TEST(SwitchyardBanners, AClickedMRECHidesAfterOneSecond) {
    SwitchyardRun run({Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    core.ShowMRECBanner(0);
    ASSERT_TRUE(run.Until([&] { return run.Showing(kMrec); }));
    ASSERT_TRUE(run.Tap("SandboxMrec/Ad"));
    ASSERT_TRUE(run.UntilLogged("AdMob MREC Banner Ad Clicked !"));
    // 0.9 s and then 0.2 s more bracket the delay: still visible at 0.9 s after the logged click,
    // gone by 1.1 s.
    run.Seconds(0.9);
    EXPECT_TRUE(run.Showing(kMrec));
    run.Seconds(0.2);
    EXPECT_FALSE(run.Showing(kMrec));
    EXPECT_TRUE(run.capture.Contains("Switchyard: AdMob MREC Banner Ad Hidden !"));
}

// An app-open ad on resume hides the banner and the MREC for its time on screen and shows both
// again after it closes.
TEST(SwitchyardBanners, AnAppOpenAdOnResumeMakesRoomAndRestores) {
    SwitchyardRun run({Networks::MEDIATION, Networks::ADMOB});
    Switchyard& core = run.StartInitialized();
    // Closing it also requests the next app-open ad, the one the resume below needs.
    ASSERT_TRUE(run.CloseFullScreenAd());  // the first-start app open
    run.ChangeScene();
    core.ShowMRECBanner(0);
    // All three must hold before the resume: two banners to hide and a loaded app-open ad to show
    // over them.
    ASSERT_TRUE(run.Until([&] {
        return run.Showing(kLevelPlayBanner) && run.Showing(kMrec) &&
               core.AdMob()->IsAppOpenAvailable();
    }));

    // False means the application resumes. The ad is expected on screen before another frame runs.
    run.runtime->SendApplicationPause(false);
    ASSERT_TRUE(run.Showing("SandboxFullScreenAd"));
    run.Seconds(0.2);
    EXPECT_FALSE(core.IsBannerShowing());
    EXPECT_FALSE(core.IsMRECBannerShowing());
    ASSERT_TRUE(run.CloseFullScreenAd());
    // Polled, as the banners may come back some frames after the close.
    ASSERT_TRUE(run.Until([&] { return core.IsBannerShowing() && core.IsMRECBannerShowing(); }));
}

// With ads enabled the core starts the cross-promotion component beside the networks; the
// component's reports become the core's spotlight events.
TEST(SwitchyardBanners, TheCrossPromotionComponentStartsWithTheNetworksAndReportsThroughTheCore) {
    SwitchyardRun run;
    Switchyard& core = run.StartInitialized();
    SY_QuillonAds* quillonAds = core.object().GetComponent<SY_QuillonAds>();
    ASSERT_NE(quillonAds, nullptr);
    int loaded = 0, shown = 0, hidden = 0;
    auto onLoaded =
        engine::Connect(Switchyard::Events().OnSpotlightAdLoadSuccessEvent, [&] { ++loaded; });
    auto onShown = engine::Connect(Switchyard::Events().OnSpotlightAdShownEvent, [&] { ++shown; });
    auto onHidden = engine::Connect(Switchyard::Events().OnSpotlightAdHideEvent, [&] { ++hidden; });
    // Raised by hand, so only the forwarding through the core is under test, with no ad involved.
    quillonAds->SpotlightAdLoaded.Raise();
    quillonAds->SpotlightAdShown.Raise();
    quillonAds->SpotlightAdHidden.Raise();
    // One raise must give exactly one event; a load report forwarded twice would read (2, 1, 1).
    EXPECT_EQ(std::tie(loaded, shown, hidden), std::make_tuple(1, 1, 1));
    // The forwarded load event alone does not make an ad available.
    EXPECT_FALSE(core.IsSpotlightAdAvailable()) << "no campaigns arrived";
}

}  // namespace
}  // namespace switchyard
