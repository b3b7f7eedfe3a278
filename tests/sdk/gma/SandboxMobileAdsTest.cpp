/*
 * Checks the sandbox mobile ads: loading, showing, rewarding, expiring and failing, for
 * full-screen ads, banners and the initialisation call. A test sets the format's options in
 * run.config(), starts a load, and advances the run by frames or seconds until the answer is due.
 * Load keeps the outcome of a request and Record turns an ad's callbacks into a list of strings,
 * so one comparison covers both content and order. Taps on named objects play the part of the
 * player. The callbilled times matter, since many checks sit just before or just after a
 * configured delay.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "sdk/gma/AppOpenAd.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/InterstitialAd.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/RewardedAd.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk::gma {
namespace {

using test::Calls;

// The outcome of one load, kept past the callback.
template <typename Ad>
struct Loaded {
    // Null when the load failed; `error` then holds the reason.
    std::shared_ptr<Ad> ad;
    std::optional<LoadAdError> error;
    // Counts the callbacks, so that a test can tell no answer yet (0) from one answer and from a
    // repeated one.
    int answers = 0;
};

template <typename Ad>
std::shared_ptr<Loaded<Ad>> Load(const std::string& unit = "unit") {
    // The callback holds its own share of the result, so the result stays valid when the answer
    // comes long after this function has returned. Each call makes a new one, so loads running
    // side by side do not mix.
    auto loaded = std::make_shared<Loaded<Ad>>();
    Ad::Load(unit, {}, [loaded](std::shared_ptr<Ad> ad, std::optional<LoadAdError> error) {
        loaded->ad = std::move(ad);
        loaded->error = std::move(error);
        ++loaded->answers;
    });
    return loaded;
}

// Records the full-screen callbacks of `ad` in order.
void Record(FullScreenAd& ad, Calls& calls) {
    // The handlers refer to `calls`, which must outlive the ad's last callback. Values are written
    // into the text, for example "paid 2500 USD", so a wrong amount fails the same comparison as a
    // wrong order.
    ad.OnAdFullScreenContentOpened.Add([&calls] { calls.push_back("opened"); });
    ad.OnAdImpressionRecorded.Add([&calls] { calls.push_back("impression"); });
    ad.OnAdPaid.Add([&calls](AdValue value) {
        calls.push_back(fmt::format("paid {} {}", value.Value, value.CurrencyCode));
    });
    ad.OnAdClicked.Add([&calls] { calls.push_back("clicked"); });
    ad.OnAdFullScreenContentClosed.Add([&calls] { calls.push_back("closed"); });
    ad.OnAdFullScreenContentFailed.Add([&calls](AdError error) {
        calls.push_back(fmt::format("failed {} {}", error.GetCode(), error.GetMessage()));
    });
}

TEST(SandboxMobileAds, LoadAnswersAfterItsLatencyAndNeverInTheCallingFrame) {
    test::SandboxRun run;
    // With a latency of 0.5 s the checks fall on both sides of it: no answer after 0.4 s, one
    // after 0.6 s.
    run.config().gma.interstitial.latency = 0.5f;
    auto loaded = Load<InterstitialAd>();
    EXPECT_EQ(loaded->answers, 0);
    run.Seconds(0.4);
    EXPECT_EQ(loaded->answers, 0);
    run.Seconds(0.2);
    ASSERT_EQ(loaded->answers, 1);
    EXPECT_TRUE(loaded->ad && loaded->ad->CanShowAd());

    // Even with no latency the answer waits for the next frame, so a caller can finish its own
    // setup after Load returns.
    run.config().gma.interstitial.latency = 0.0f;
    auto immediate = Load<InterstitialAd>();
    EXPECT_EQ(immediate->answers, 0);
    run.Frames(1);
    EXPECT_EQ(immediate->answers, 1);
}

TEST(SandboxMobileAds, EachFormatFillsFailsOrFindsNoFillAsConfigured) {
    struct Case {
        const char* name;
        float fill;
        bool failLoad;
        // A negative code marks the case that expects an ad; the others expect this error code.
        int code;
        const char* message;
    };
    const Case cases[] = {{"fill", 1.0f, false, -1, ""},
                          {"no fill", 0.0f, false, 3, "No fill."},
                          {"forced failure", 1.0f, true, 2, "Network error."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SandboxRun run;
        for (FormatSandbox* format : {&run.config().gma.appOpen, &run.config().gma.interstitial,
                                      &run.config().gma.rewarded}) {
            format->fill = c.fill;
            format->failLoad = c.failLoad;
            // Set in all cases but used only when failLoad is on: the "no fill" case still expects
            // code 3. The forced failure has a fill of 1.0, so failLoad wins over the fill.
            format->loadErrorCode = 2;
            format->loadErrorMessage = "Network error.";
        }
        auto appOpen = Load<AppOpenAd>();
        auto interstitial = Load<InterstitialAd>();
        auto rewarded = Load<RewardedAd>();
        run.Seconds(2.0);
        // The ASSERT inside leaves only this lambda, so the remaining formats are still checked.
        auto check = [&](auto& loaded) {
            EXPECT_EQ(loaded->answers, 1);
            EXPECT_EQ(loaded->ad != nullptr, c.code < 0);
            if (c.code < 0) return;
            ASSERT_TRUE(loaded->error);
            EXPECT_EQ(loaded->error->GetCode(), c.code);
            EXPECT_EQ(loaded->error->GetMessage(), c.message);
        };
        check(appOpen);
        check(interstitial);
        check(rewarded);
    }
}

TEST(SandboxMobileAds, PartialFillRepeatsWithTheSameSeed) {
    // Each call builds a new run, which starts the random draws again from the same seed. Two
    // calls must therefore give the same pattern of filled and unfilled loads.
    auto fills = [] {
        test::SandboxRun run;
        run.config().gma.interstitial.fill = 0.5f;
        std::vector<std::shared_ptr<Loaded<InterstitialAd>>> loads;
        for (int i = 0; i < 24; ++i) loads.push_back(Load<InterstitialAd>());
        run.Seconds(1.0);
        std::vector<bool> filled;
        for (const auto& loaded : loads) filled.push_back(loaded->ad != nullptr);
        return filled;
    };
    std::vector<bool> first = fills();
    long count = std::count(first.begin(), first.end(), true);
    // A fill of 0.5 must give a mix: all 24 filled or none would mean the value is being treated
    // as on or off.
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 24);
    EXPECT_EQ(fills(), first);
}

TEST(SandboxMobileAds, ALoadedAdExpiresAndThenFailsToShow) {
    test::SandboxRun run;
    // The ad arrives within the first second, so after 3 s in all it is at least 2 s old and has
    // expired.
    run.config().gma.appOpen.expiry = 2.0;
    auto loaded = Load<AppOpenAd>();
    run.Seconds(1.0);
    ASSERT_TRUE(loaded->ad);
    EXPECT_TRUE(loaded->ad->CanShowAd());
    run.Seconds(2.0);
    EXPECT_FALSE(loaded->ad->CanShowAd());
    Calls calls;
    Record(*loaded->ad, calls);
    // Showing an expired ad is reported through the failure callback, and no full-screen object is
    // created.
    loaded->ad->Show();
    run.Frames(2);
    EXPECT_EQ(calls, Calls{"failed 2 The ad is not ready."});
    EXPECT_FALSE(run.Find("SandboxFullScreenAd"));
}

TEST(SandboxMobileAds, AnInterstitialOpensCountsItsImpressionAndClosesWhenThePlayerTapsClose) {
    test::SandboxRun run;
    auto loaded = Load<InterstitialAd>();
    run.Seconds(1.0);
    ASSERT_TRUE(loaded->ad);
    Calls calls;
    Record(*loaded->ad, calls);
    loaded->ad->Show();
    // Show itself calls no handler; the first three callbacks come together on the next frame.
    EXPECT_TRUE(calls.empty());
    run.Frames(1);
    EXPECT_EQ(calls, (Calls{"opened", "impression", "paid 2500 USD"}));
    EXPECT_FALSE(loaded->ad->CanShowAd());
    EXPECT_TRUE(run.Showing("SandboxFullScreenAd"));
    // A tap on the ad's action counts as a click and leaves the ad open.
    EXPECT_TRUE(run.Tap("SandboxFullScreenAd/Panel/Action"));
    run.Seconds(1.0);
    EXPECT_FALSE(run.Tap("SandboxFullScreenAd/Close")) << "the close button waits 2 s";
    // Together with the second before it this makes 2.1 s, just past the delay of the close
    // button.
    run.Seconds(1.1);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    // The tap has not closed the ad yet. "closed" is reported in the frames that follow, so the
    // last entry is still the click.
    EXPECT_EQ(calls.back(), "clicked");
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"opened", "impression", "paid 2500 USD", "clicked", "closed"}));
    EXPECT_FALSE(run.Find("SandboxFullScreenAd"));
}

TEST(SandboxMobileAds, ARewardedAdRewardsOnceAfterItsCountDownAndBeforeItCloses) {
    test::SandboxRun run;
    auto loaded = Load<RewardedAd>();
    run.Seconds(1.5);
    ASSERT_TRUE(loaded->ad);
    Calls calls;
    Record(*loaded->ad, calls);
    loaded->ad->Show([&calls](Reward reward) {
        calls.push_back(fmt::format("reward {} {}", reward.Amount, reward.Type));
    });
    // After 4 s the count-down is still running, so no reward is listed. The final list then holds
    // exactly one reward, placed before "closed".
    run.Seconds(4.0);
    EXPECT_EQ(calls, (Calls{"opened", "impression", "paid 2500 USD"}));
    run.Seconds(1.5);
    run.Seconds(3.0);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(2);
    EXPECT_EQ(calls, (Calls{"opened", "impression", "paid 2500 USD", "reward 10 coins", "closed"}));
}

TEST(SandboxMobileAds, ARewardedAdClosedBeforeItsCountDownGivesNoReward) {
    test::SandboxRun run;
    run.config().gma.rewardedSeconds = 10.0f;
    auto loaded = Load<RewardedAd>();
    run.Seconds(1.5);
    int rewards = 0;
    loaded->ad->Show([&rewards](Reward) { ++rewards; });
    // Long enough for the close button at 2 s but far short of the 10 s count-down. The further 10
    // s after the tap go past the moment the reward would have been due, so a count-down that kept
    // running would be noticed.
    run.Seconds(2.5);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Seconds(10.0);
    EXPECT_EQ(rewards, 0);
}

TEST(SandboxMobileAds, AShownAdCannotBeShownAgainAndAForcedFailureGivesItsCode) {
    test::SandboxRun run;
    auto first = Load<InterstitialAd>();
    run.Seconds(1.0);
    Calls calls;
    Record(*first->ad, calls);
    first->ad->Show();
    run.Frames(1);
    // An ad can be shown once. The second Show gives code 1, which differs from the code 2 of an
    // expired ad.
    first->ad->Show();
    run.Frames(1);
    EXPECT_EQ(calls.back(), "failed 1 The ad has already been shown.");

    run.config().gma.interstitial.failShow = true;
    run.config().gma.interstitial.showErrorCode = 4;
    run.config().gma.interstitial.showErrorMessage = "Mediation adapter failed to show.";
    auto second = Load<InterstitialAd>();
    run.Seconds(1.0);
    // A separate list keeps the first ad's callbacks out. It holds only the failure, so a forced
    // show failure reports neither an opening nor an impression.
    Calls failed;
    Record(*second->ad, failed);
    second->ad->Show();
    run.Frames(1);
    EXPECT_EQ(failed, Calls{"failed 4 Mediation adapter failed to show."});
}

TEST(SandboxMobileAds, ABannerIsOnScreenWhenLoadedAndHidesShowsAndGoesAway) {
    test::SandboxRun run;
    auto view = BannerView::Create(
        "unit", AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(320),
        AdPosition::Top);
    Calls calls;
    view->OnBannerAdLoaded.Add([&calls] { calls.push_back("loaded"); });
    view->OnAdImpressionRecorded.Add([&calls] { calls.push_back("impression"); });
    view->OnAdPaid.Add([&calls](AdValue) { calls.push_back("paid"); });
    view->OnAdClicked.Add([&calls] { calls.push_back("clicked"); });
    // A loaded banner appears by itself, without a call to Show, and its impression and payment
    // follow the load.
    view->LoadAd({});
    run.Seconds(1.0);
    EXPECT_EQ(calls, (Calls{"loaded", "impression", "paid"}));
    ASSERT_TRUE(run.Showing("SandboxBanner/Ad"));
    auto* rect = run.Find("SandboxBanner/Ad")->GetComponent<engine::RectTransform>();
    // Anchor (0.5, 1.0) is the middle of the top edge, since y grows upwards.
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 1.0f));
    EXPECT_TRUE(run.Tap("SandboxBanner/Ad"));
    EXPECT_EQ(calls.back(), "clicked");
    // Hide and Show act at once, with no frame in between, while the check after Destroy lets one
    // frame pass first.
    view->Hide();
    EXPECT_FALSE(run.Showing("SandboxBanner"));
    view->Show();
    EXPECT_TRUE(run.Showing("SandboxBanner"));
    view->Destroy();
    run.Frames(1);
    EXPECT_FALSE(run.Find("SandboxBanner"));
}

TEST(SandboxMobileAds, AMediumRectangleSitsAtItsCornerAndABannerWithoutFillReportsIt) {
    test::SandboxRun run;
    // This setting covers the plain banner only: the medium rectangle below still fills, and it
    // has its own object name, "SandboxMrec".
    run.config().gma.banner.fill = 0.0f;
    auto mrec = BannerView::Create("unit", AdSize::MediumRectangle(), AdPosition::BottomRight);
    auto banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom);
    std::optional<LoadAdError> bannerError;
    banner->OnBannerAdLoadFailed.Add([&](LoadAdError error) { bannerError = error; });
    mrec->LoadAd({});
    banner->LoadAd({});
    run.Seconds(1.0);
    ASSERT_TRUE(run.Showing("SandboxMrec/Ad"));
    auto* rect = run.Find("SandboxMrec/Ad")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, glm::vec2(1.0f, 0.0f));
    // Compares the ratio, 300 / 250 = 1.2, so the check does not depend on how the canvas scales
    // the ad.
    EXPECT_EQ(rect->sizeDelta.x / rect->sizeDelta.y, 300.0f / 250.0f);
    ASSERT_TRUE(bannerError);
    EXPECT_EQ(bannerError->GetCode(), 3);
    EXPECT_FALSE(run.Find("SandboxBanner"));
}

TEST(SandboxMobileAds, InitialisationReportsEachAdapterReadyAndActionsRunOnTheNextUpdate) {
    test::SandboxRun run;
    run.config().gma.adapters = {"first.Adapter", "second.Adapter"};
    std::optional<InitializationStatus> status;
    MobileAds::SetRequestConfiguration({ChildDirectedTag::True, {}});
    MobileAds::Initialize([&](const InitializationStatus& s) { status = s; });
    bool ran = false;
    // A queued action runs on the next frame, while the initialisation status has its own latency
    // and is still missing at that point.
    MobileAdsEventExecutor::ExecuteInUpdate([&] { ran = true; });
    EXPECT_FALSE(ran);
    run.Frames(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(status);
    run.Seconds(0.5);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->getAdapterStatusMap().size(), 2u);
    ASSERT_TRUE(status->getAdapterStatusForClassName("second.Adapter"));
    EXPECT_EQ(status->getAdapterStatusForClassName("second.Adapter")->InitializationState,
              AdapterState::Ready);
    EXPECT_EQ(MobileAds::GetRequestConfiguration().TagForChildDirectedTreatment,
              ChildDirectedTag::True);
}

}  // namespace
}  // namespace sdk::gma
