/*
 * Adapts the Google Mobile Ads client to the mediation core for app open, interstitial, rewarded,
 * MREC and banner ads. A request marks its format as in queue, destroys the previous ad and starts
 * a load; the load's callback clears the mark and raises a success or failure signal. Showing
 * raises the format's show event before handing over to the client. Initialize has to come before
 * the requests, because it fills in the ad unit ids they use. Client callbacks that touch the
 * adapter go through WhileAlive, since a load can finish long after it was started.
 */
#include "mediation/networks/SY_AdMob.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "mediation/networks/WhileAlive.h"
#include "mediation/privacy/SYLog.h"
#include "sdk/gma/AppOpenAd.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/InterstitialAd.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/RewardedAd.h"

namespace switchyard {
namespace {

using quillon::shared::Platforms;
using quillon::shared::SharedUtils;
using sdk::gma::AdPosition;

// The anchored adaptive banner is laid out for a phone's narrowest width [density-independent
// pixels].
constexpr int kAdMobBannerWidth = 320;

std::string PaidLine(std::string_view head, const sdk::gma::AdValue& value) {
    return fmt::format("{} (currency: {}, value: {}", head, value.CurrencyCode, value.Value);
}

// One text serves both reasons for refusing a request, and the two values tell them apart:
// "enabled: true, in queue: true" means an earlier load hasn't finished.
std::string AdsStateLine(std::string_view format, bool inQueue) {
    return fmt::format(
        "AdMob: Cannot request {} ad (advertisements enabled: {}, request in "
        "queue: {}).",
        format, SYSettings::IsAdvertisementsEnabled(), inQueue);
}

// Logs how an interstitial or rewarded load (`kind`) ended; whether it brought an ad.
bool LogFullScreenLoad(std::string_view kind, const sdk::gma::FullScreenAd* ad,
                       const std::optional<sdk::gma::LoadAdError>& error) {
    // An error decides the outcome even if an ad came with it.
    if (error) {
        LogSY(fmt::format("AdMob: {} ad failed to load an ad with error : {}", kind,
                          error->GetMessage()),
              SharedUtils::MessageTypes::Warning);
        return false;
    }
    // Neither an ad nor an error also counts as a failure, so callers may dereference the ad after
    // a true result.
    if (!ad) {
        LogSY(
            fmt::format("AdMob: Unexpected error: {} load event fired with null ad and null error.",
                        kind),
            SharedUtils::MessageTypes::Warning);
        return false;
    }
    LogSY(fmt::format("{}{} ad loaded with response : {}", SY_AdMob::prefix, kind,
                      ad->GetResponseInfo().ToString()));
    return true;
}

// The log-only callbacks of an interstitial or rewarded ad; a failed show destroys the ad.
void LogFullScreenCallbacks(sdk::gma::FullScreenAd& ad, std::string kind) {
    // `kind` is copied into each callback because the callbacks run long after this function has
    // returned.
    ad.OnAdPaid.Add([kind](sdk::gma::AdValue value) {
        LogSY(fmt::format("{}{} ad paid ({} {}).", SY_AdMob::prefix, kind, value.Value,
                          value.CurrencyCode));
    });
    ad.OnAdImpressionRecorded.Add(
        [kind] { LogSY(fmt::format("AdMob: {} ad recorded an impression.", kind)); });
    ad.OnAdClicked.Add([kind] { LogSY(fmt::format("AdMob: {} ad was clicked.", kind)); });
    ad.OnAdFullScreenContentOpened.Add(
        [kind] { LogSY(fmt::format("AdMob: {} ad full screen content opened.", kind)); });
    ad.OnAdFullScreenContentFailed.Add([&ad, kind](sdk::gma::AdError error) {
        ad.Destroy();
        LogSY(fmt::format("{}{} ad failed to open full screen content with error : {}",
                          SY_AdMob::prefix, kind, error.GetMessage()));
    });
}

// The log-only callbacks of a banner or MREC view (`kind`).
void LogViewCallbacks(sdk::gma::BannerView& view, std::string kind) {
    view.OnAdPaid.Add([kind](sdk::gma::AdValue value) {
        LogSY(PaidLine(fmt::format("AdMob: {} ad received a paid event.", kind), value));
    });
    view.OnAdImpressionRecorded.Add(
        [kind] { LogSY(fmt::format("AdMob: {} view recorded an impression.", kind)); });
    view.OnAdFullScreenContentOpened.Add(
        [kind] { LogSY(fmt::format("AdMob: {} view full screen content opened.", kind)); });
    view.OnAdFullScreenContentClosed.Add(
        [kind] { LogSY(fmt::format("AdMob: {} view full screen content closed.", kind)); });
}

// Google's published sample ad units; the MREC shares the banner's.
struct AdMobSampleUnits {
    // The initializers below fill these by position. All four have the same type, so a swapped
    // pair would compile and load the wrong format.
    const char* appOpen;
    const char* banner;
    const char* interstitial;
    const char* rewarded;
};

constexpr AdMobSampleUnits kAndroidSampleUnits{
    "ca-app-pub-3940256099942544/9257395921", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917"};
constexpr AdMobSampleUnits kIosSampleUnits{
    "ca-app-pub-3940256099942544/5575463023", "ca-app-pub-3940256099942544/2934735716",
    "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/1712485313"};

}  // namespace

void SY_AdMob::Initialize() {
    sdk::gma::MobileAds::SetiOSAppPauseOnBackground(true);
    // The callbacks change plain flags and raise signals without locking, so they have to arrive
    // on the main thread.
    sdk::gma::MobileAds::RaiseAdEventsOnMainThread(true);
    // Copies the configured ids, so later changes touch only this adapter. Without configured
    // units adUnits stays as it was.
    if (const AdMobAdUnits* units = SYSettings::GetAdmobAdUnits()) adUnits = *units;
    // Has to follow the copy above, which would otherwise overwrite the sample ids.
    if (SYSettings::GetTestMode()) SetTestIds();
    sdk::gma::RequestConfiguration configuration;
    // The tag is set explicitly in both cases, so the client isn't left with an unspecified one.
    configuration.TagForChildDirectedTreatment = SYSettings::IsChildDirected()
                                                     ? sdk::gma::ChildDirectedTag::True
                                                     : sdk::gma::ChildDirectedTag::False;
    // Set before the client starts, so the child-directed tag already applies to the first ad
    // request.
    sdk::gma::MobileAds::SetRequestConfiguration(configuration);
    sdk::gma::MobileAds::Initialize(
        WhileAlive(*this, [](SY_AdMob& admob, const sdk::gma::InitializationStatus& status) {
            admob.OnInitComplete(status);
        }));
}

// Replaces the configured ids with the sample units of the current platform, so test mode doesn't
// load live ads there.
void SY_AdMob::SetTestIds() {
    const AdMobSampleUnits* samples = nullptr;
    switch (SYSettings::GetPlatform()) {
        case Platforms::Google:
            samples = &kAndroidSampleUnits;
            break;
        case Platforms::Apple:
            samples = &kIosSampleUnits;
            break;
        // Other platforms have no sample units here and keep the configured ids.
        default:
            return;
    }
    adUnits.AppOpenId = samples->appOpen;
    adUnits.BannerId = samples->banner;
    adUnits.MrecId = samples->banner;
    adUnits.InterstitialId = samples->interstitial;
    adUnits.RewardedId = samples->rewarded;
}

void SY_AdMob::OnInitComplete(const sdk::gma::InitializationStatus&) {
    LogSY("AdMob: Initialization complete.");
    // Set before the signal, so listeners that check the flag already see the network as ready.
    // The status argument isn't looked at: the callback itself counts as success.
    isInitialized = true;
    OnNetworkInitializeSuccess.Raise();
    // Deferred to the client's update step, so mrecPosition keeps its earlier value until then,
    // also while the listeners above run.
    sdk::gma::MobileAdsEventExecutor::ExecuteInUpdate(
        WhileAlive(*this, [](SY_AdMob& admob) { admob.SetMRECPosition(); }));
}

void SY_AdMob::SetMRECPosition() {
    int32_t setting = SYSettings::GetMRECPosition();
    // The range is checked before the cast, so a number outside the enum can't become a position.
    // Within the range one is subtracted: a setting of 3 becomes client position 2. Anything else
    // falls through to the bottom default.
    if (setting >= static_cast<int32_t>(MRECPositions::TOP) &&
        setting <= static_cast<int32_t>(MRECPositions::CENTER)) {
        // MRECPositions runs in the client's order, one higher.
        mrecPosition = static_cast<AdPosition>(setting - 1);
        return;
    }
    LogSY("AdMob: MREC Position not set. Defaulting to Bottom.",
          SharedUtils::MessageTypes::Warning);
    mrecPosition = AdPosition::Bottom;
}

AdPosition SY_AdMob::GetBannerPosition() {
    // Any setting other than BOTTOM, including an unknown number, gives the top. The MREC default
    // is the opposite one.
    return SYSettings::GetBannerPosition() == static_cast<int32_t>(BannerPositions::BOTTOM)
               ? AdPosition::Bottom
               : AdPosition::Top;
}

// --- app open ---------------------------------------------------------------------------------

void SY_AdMob::RequestAppOpen() {
    // Only a pending request is refused here; the advertisements setting is tested in ShowAppOpen.
    if (isAppOpenRequestInQueue) {
        LogSY("AdMob: Cannot show App Open ad, another request is already in queue.",
              SharedUtils::MessageTypes::Warning);
        return;
    }
    // Set before Load, so that a callback arriving at once clears the mark instead of having it
    // set again afterwards.
    isAppOpenRequestInQueue = true;
    // The old ad is destroyed and dropped right away, so IsAppOpenAvailable answers no until the
    // new load succeeds.
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    LogSY("AdMob: Requesting App Open ad.");
    sdk::gma::AppOpenAd::Load(adUnits.AppOpenId, CreateAdRequest(),
                              WhileAlive(*this, [](SY_AdMob& admob, auto ad, auto error) {
                                  admob.OnAppOpenLoaded(std::move(ad), std::move(error));
                              }));
}

void SY_AdMob::OnAppOpenLoaded(std::shared_ptr<sdk::gma::AppOpenAd> ad,
                               std::optional<sdk::gma::LoadAdError> error) {
    if (error || !ad) {
        LogSY(error ? "App open ad failed to load an ad with error: " + error->GetMessage()
                    : "AdMob: Unexpected error: App open ad load event fired with  null "
                      "ad and null error.",
              SharedUtils::MessageTypes::Warning);
        // Cleared before the signal, so a listener can start a new request from its handler
        // without being turned away.
        isAppOpenRequestInQueue = false;
        OnAppOpenLoadFailedEvent.Raise();
        return;
    }
    LogSY("AdMob: App open ad loaded.");
    appOpenAd = ad;
    isAppOpenRequestInQueue = false;
    // The lifetime counts from the load, not from the request. With a timeout of, say, four hours,
    // an ad loaded at 10:00 stops being available at 14:00.
    appOpenExpireTime = std::chrono::system_clock::now() + APPOPEN_TIMEOUT;
    OnAppOpenLoadSuccessEvent.Raise();
    // The `ad` parameter shares ownership, so the object is still there even if a success listener
    // has requested a new ad and reset appOpenAd.
    SetupAppOpenDelegates(*ad);
}

bool SY_AdMob::IsAppOpenAvailable() const {
    // All three must hold: an ad is held, the client is willing to show it, and it hasn't expired.
    // The null test comes first because the second one dereferences the pointer.
    return appOpenAd && appOpenAd->CanShowAd() &&
           std::chrono::system_clock::now() < appOpenExpireTime;
}

void SY_AdMob::ShowAppOpen() {
    // Ads may have been turned off after the load, so the setting is read again at show time.
    if (!SYSettings::IsAdvertisementsEnabled()) {
        LogSY("AdMob: Cannot show App Open ad (advertisements enabled: false).",
              SharedUtils::MessageTypes::Warning);
        return;
    }
    if (!IsAppOpenAvailable()) {
        LogSY("AdMob: App Open ad is not available.", SharedUtils::MessageTypes::Warning);
        return;
    }
    // Raised before the client takes the screen, so listeners can prepare for it.
    OnAppOpenShowEvent.Raise();
    appOpenAd->Show();
}

// Closing is the one event passed on to the mediation core here; the others are only logged.
void SY_AdMob::SetupAppOpenDelegates(sdk::gma::AppOpenAd& ad) {
    ad.OnAdPaid.Add([](sdk::gma::AdValue value) {
        LogSY(PaidLine("AdMob: App open ad received a paid event.", value));
    });
    ad.OnAdImpressionRecorded.Add([] { LogSY("AdMob: App open ad recorded an impression."); });
    ad.OnAdClicked.Add([] { LogSY("AdMob: App open ad recorded a click."); });
    ad.OnAdFullScreenContentOpened.Add([] { LogSY("AdMob: App open ad opened."); });
    ad.OnAdFullScreenContentClosed.Add(WhileAlive(*this, [](SY_AdMob& admob) {
        LogSY("AdMob: App open ad closed.");
        admob.OnAppOpenClosedEvent.Raise();
    }));
    ad.OnAdFullScreenContentFailed.Add([](sdk::gma::AdError error) {
        LogSY("AdMob: App open ad failed to open full screen content with error: " +
                  error.GetMessage(),
              SharedUtils::MessageTypes::Warning);
    });
}

// --- interstitial -----------------------------------------------------------------------------

void SY_AdMob::RequestInterstitial() {
    if (!SYSettings::IsAdvertisementsEnabled() || isInterstitialRequestInQueue) {
        LogSY(AdsStateLine("Interstitial", isInterstitialRequestInQueue));
        return;
    }
    // Checked before the in-queue mark is set. Otherwise an empty id would leave the format marked
    // as pending, with no load to clear it.
    if (!SharedUtils::IsStringValid(adUnits.InterstitialId)) {
        LogSY("Cannot show AdMob Interstitial ad: AdUnit is empty",
              SharedUtils::MessageTypes::Warning);
        return;
    }
    isInterstitialRequestInQueue = true;
    if (interstitialAd) interstitialAd->Destroy();
    LogSY("AdMob: Requesting Interstitial Ad");
    sdk::gma::InterstitialAd::Load(adUnits.InterstitialId, CreateAdRequest(),
                                   WhileAlive(*this, [](SY_AdMob& admob, auto ad, auto error) {
                                       admob.OnInterstitialLoaded(std::move(ad), std::move(error));
                                   }));
}

void SY_AdMob::OnInterstitialLoaded(std::shared_ptr<sdk::gma::InterstitialAd> ad,
                                    std::optional<sdk::gma::LoadAdError> error) {
    // Cleared first, for success and failure alike, so both signals find the format free for
    // another request.
    isInterstitialRequestInQueue = false;
    if (!LogFullScreenLoad("Interstitial", ad.get(), error)) {
        OnInterstitialLoadFailedEvent.Raise();
        return;
    }
    // Stored only after a successful load. Until then the member still holds the previous ad.
    interstitialAd = ad;
    OnInterstitialLoadSuccessEvent.Raise();
    SetupInterstitialDelegates(*ad);
}

bool SY_AdMob::IsInterstitialAvailable() const {
    // The pointer can refer to an ad that a later request has destroyed, so CanShowAd is needed as
    // well as the null test.
    return interstitialAd && interstitialAd->CanShowAd();
}

void SY_AdMob::ShowInterstitial() {
    // Nothing was ever loaded: there is no ad the client could even refuse to show.
    if (!interstitialAd) {
        LogSY("AdMob: Interstitial ad is not available.", SharedUtils::MessageTypes::Warning);
        return;
    }
    LogSY("AdMob: Showing Interstitial Ad.");
    OnInterstitialShowEvent.Raise();
    interstitialAd->Show();
}

void SY_AdMob::SetupInterstitialDelegates(sdk::gma::InterstitialAd& ad) {
    // Adds the shared logging and the handling of a failed show; closing is added separately
    // because it has to reach the mediation core.
    LogFullScreenCallbacks(ad, "Interstitial");
    ad.OnAdFullScreenContentClosed.Add(WhileAlive(*this, [](SY_AdMob& admob) {
        LogSY("AdMob: Interstitial ad full screen content closed.");
        admob.OnInterstitialCloseEvent.Raise();
    }));
}

// --- rewarded ---------------------------------------------------------------------------------

void SY_AdMob::RequestRewarded() {
    // The advertisements setting isn't consulted for this format, so rewarded ads still load when
    // advertisements are turned off.
    if (!SharedUtils::IsStringValid(adUnits.RewardedId)) {
        LogSY("Cannot show AdMob Rewarded ad: AdUnit is empty", SharedUtils::MessageTypes::Warning);
        return;
    }
    if (isrewardedRequestInQueue) {
        LogSY("AdMob: Cannot show Rewarded ad, another request is already in queue.");
        return;
    }
    isrewardedRequestInQueue = true;
    if (rewardedAd) rewardedAd->Destroy();
    LogSY("AdMob: Requesting Rewarded Ad");
    sdk::gma::RewardedAd::Load(adUnits.RewardedId, CreateAdRequest(),
                               WhileAlive(*this, [](SY_AdMob& admob, auto ad, auto error) {
                                   admob.OnRewardedLoaded(std::move(ad), std::move(error));
                               }));
}

void SY_AdMob::OnRewardedLoaded(std::shared_ptr<sdk::gma::RewardedAd> ad,
                                std::optional<sdk::gma::LoadAdError> error) {
    isrewardedRequestInQueue = false;
    if (!LogFullScreenLoad("Rewarded", ad.get(), error)) {
        OnRewardedLoadFailedEvent.Raise();
        return;
    }
    rewardedAd = ad;
    OnRewardedLoadSuccessEvent.Raise();
    SetupRewardedAdDelegates(*ad);
}

bool SY_AdMob::IsRewardedAvailable() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

void SY_AdMob::ShowRewarded() {
    if (!rewardedAd) {
        LogSY("AdMob: Rewarded ad is not available.", SharedUtils::MessageTypes::Warning);
        return;
    }
    LogSY("AdMob: Showing Rewarded Ad.");
    // Reset before the show, so OnRewardEarned and OnRewardedClosed judge this show and not the
    // one before it.
    m_rewardPaidThisShow = false;
    OnRewardedShowEvent.Raise();
    // The reward arrives through the callback given to Show, whereas the closing event comes from
    // the delegate attached after the load.
    rewardedAd->Show(WhileAlive(
        *this, [](SY_AdMob& admob, sdk::gma::Reward reward) { admob.OnRewardEarned(reward); }));
}

void SY_AdMob::OnRewardEarned(const sdk::gma::Reward& reward) {
    // Pays at most once per show. If the client reports a reward twice and then closes, listeners
    // get one complete event, no skipped event and one close event.
    if (m_rewardPaidThisShow) return;
    m_rewardPaidThisShow = true;
    LogSY(fmt::format("Rewarded ad granted a reward: {} {}", reward.Amount, reward.Type));
    OnRewardedCompleteEvent.Raise();
}

void SY_AdMob::OnRewardedClosed() {
    LogSY("AdMob: Rewarded ad full screen content closed.");
    // Relies on the reward being reported before the ad closes. Listeners get the skipped event
    // first and the close event after it, and the close event comes in both cases.
    if (!m_rewardPaidThisShow) {
        LogSY("AdMob: Rewarded ad closed without a reward.");
        OnRewardedSkippedEvent.Raise();
    }
    OnRewardedCloseEvent.Raise();
}

void SY_AdMob::SetupRewardedAdDelegates(sdk::gma::RewardedAd& ad) {
    LogFullScreenCallbacks(ad, "Rewarded");
    ad.OnAdFullScreenContentClosed.Add(
        WhileAlive(*this, [](SY_AdMob& admob) { admob.OnRewardedClosed(); }));
}

// --- MREC -------------------------------------------------------------------------------------

void SY_AdMob::RequestMRECBanner() {
    if (!SYSettings::IsAdvertisementsEnabled() || isMRECRequestInQueue) {
        LogSY(AdsStateLine("MREC", isMRECRequestInQueue));
        return;
    }
    if (!SharedUtils::IsStringValid(adUnits.MrecId)) {
        LogSY("Cannot show AdMob MREC ad: AdUnit is empty", SharedUtils::MessageTypes::Warning);
        return;
    }
    isMRECRequestInQueue = true;
    // A new view takes the old one's place below, before any ad has loaded, so mrecBannerAd being
    // set doesn't mean there is an ad to show.
    if (mrecBannerAd) mrecBannerAd->Destroy();
    LogSY("AdMob: Requesting MREC Banner Ad");
    mrecBannerAd = sdk::gma::BannerView::Create(adUnits.MrecId, sdk::gma::AdSize::MediumRectangle(),
                                                mrecPosition);
    // The callbacks are attached before LoadAd, so even an immediate result finds them in place.
    SetupMRECDelegates();
    mrecBannerAd->LoadAd(CreateAdRequest());
}

void SY_AdMob::ShowMRECBanner() {
    // With no view yet, showing turns into a request. Nothing more is needed afterwards, because
    // the load callback marks the view as showing and raises the show event itself.
    if (!mrecBannerAd) {
        RequestMRECBanner();
        return;
    }
    LogSY("Showing AdMob MREC Banner Ad.");
    OnMRECBannerShowEvent.Raise();
    mrecBannerAd->Show();
    isMRECAdShowing = true;
}

void SY_AdMob::HideMRECBanner() {
    // The view is kept when hidden, so ShowMRECBanner can bring it back without another load.
    if (!mrecBannerAd) return;
    isMRECAdShowing = false;
    LogSY("Hiding AdMob MREC Banner Ad.");
    OnMRECBannerHideEvent.Raise();
    mrecBannerAd->Hide();
}

void SY_AdMob::DestroyMRECBanner() {
    if (!mrecBannerAd) return;
    LogSY("Destroying AdMob MREC Banner Ad.");
    mrecBannerAd->Destroy();
    // Listeners run while mrecBannerAd is still set; the pointer is dropped at the very end.
    OnMRECBannerDestroyEvent.Raise();
    // The view may be destroyed in the middle of a load. Clearing the mark here keeps that
    // unfinished load from blocking the next request.
    isMRECRequestInQueue = false;
    isMRECAdShowing = false;
    mrecBannerAd.reset();
}

void SY_AdMob::SetupMRECDelegates() {
    sdk::gma::BannerView& view = *mrecBannerAd;
    // Captures the view itself instead of reading mrecBannerAd, which a later request can point at
    // another view. The callback is stored in the view it refers to.
    view.OnBannerAdLoaded.Add(WhileAlive(*this, [&view](SY_AdMob& admob) {
        LogSY(fmt::format("{}MREC Banner view loaded an ad with response : {}", SY_AdMob::prefix,
                          view.GetResponseInfo().ToString()));
        admob.isMRECRequestInQueue = false;
        // A loaded view counts as showing without a call to ShowMRECBanner, so the show event is
        // raised here too, ahead of the load success event.
        admob.isMRECAdShowing = true;
        admob.OnMRECBannerShowEvent.Raise();
        admob.OnMRECBannerLoadSuccessEvent.Raise();
    }));
    view.OnBannerAdLoadFailed.Add(
        WhileAlive(*this, [](SY_AdMob& admob, sdk::gma::LoadAdError error) {
            LogSY("AdMob: MREC Banner ad failed to load with error: " + error.GetMessage(),
                  SharedUtils::MessageTypes::Warning);
            // Both marks are cleared before the failure signal, so a listener may request again
            // straight away.
            admob.isMRECRequestInQueue = false;
            admob.isMRECAdShowing = false;
            admob.OnMRECBannerLoadFailedEvent.Raise();
        }));
    LogViewCallbacks(view, "MREC Banner");
    // A click is passed on to the mediation core for this format, while the plain banner only logs
    // it.
    view.OnAdClicked.Add(WhileAlive(*this, [](SY_AdMob& admob) {
        LogSY("AdMob: MREC Banner view was clicked.");
        admob.OnMRECBannerClickedEvent.Raise();
    }));
}

// --- banner -----------------------------------------------------------------------------------

void SY_AdMob::RequestBanner() {
    if (!SYSettings::IsAdvertisementsEnabled() || isBannerRequestInQueue) {
        LogSY(AdsStateLine("Banner", isBannerRequestInQueue));
        return;
    }
    if (!SharedUtils::IsStringValid(adUnits.BannerId)) {
        LogSY("Cannot show AdMob banner ad: AdUnit is empty", SharedUtils::MessageTypes::Warning);
        return;
    }
    isBannerRequestInQueue = true;
    if (bannerAd) bannerAd->Destroy();
    LogSY("AdMob: Requesting Banner Ad");
    // Only the width is fixed; the client picks a height to suit the device and its current
    // orientation. The position is read for each request, so a changed setting takes effect with
    // the next view.
    bannerAd = sdk::gma::BannerView::Create(
        adUnits.BannerId,
        sdk::gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
            kAdMobBannerWidth),
        GetBannerPosition());
    SetupBannerDelegates(*bannerAd);
    bannerAd->LoadAd(CreateAdRequest());
}

void SY_AdMob::ShowBanner() {
    // Works as for the MREC: without a view this requests one, and the load callback raises the
    // show event once the ad is there.
    if (!bannerAd) {
        RequestBanner();
        return;
    }
    LogSY("Showing AdMob Banner Ad.");
    OnBannerShowEvent.Raise();
    bannerAd->Show();
    isBannerAdShowing = true;
}

void SY_AdMob::HideBanner() {
    // Cleared even when there is no view, unlike in HideMRECBanner, so the flag is false after a
    // call in either case.
    isBannerAdShowing = false;
    if (!bannerAd) return;
    LogSY("Hiding AdMob Banner Ad.");
    OnBannerHideEvent.Raise();
    bannerAd->Hide();
}

void SY_AdMob::DestroyBanner() {
    isBannerAdShowing = false;
    if (!bannerAd) return;
    LogSY("Destroying AdMob Banner Ad.");
    bannerAd->Destroy();
    // Dropped before the event is raised, so listeners already find no banner; the MREC does it
    // the other way round.
    bannerAd.reset();
    OnBannerDestroyEvent.Raise();
    isBannerRequestInQueue = false;
}

void SY_AdMob::SetupBannerDelegates(sdk::gma::BannerView& _bannerAd) {
    sdk::gma::BannerView& view = _bannerAd;
    view.OnBannerAdLoaded.Add(WhileAlive(*this, [&view](SY_AdMob& admob) {
        LogSY(fmt::format("{}Banner view loaded an ad with response : {}", SY_AdMob::prefix,
                          view.GetResponseInfo().ToString()));
        admob.isBannerRequestInQueue = false;
        // As with the MREC, loading and showing are one step, but here the load success event
        // comes before the show event.
        admob.isBannerAdShowing = true;
        admob.OnBannerLoadSuccessEvent.Raise();
        admob.OnBannerShowEvent.Raise();
    }));
    view.OnBannerAdLoadFailed.Add(
        WhileAlive(*this, [](SY_AdMob& admob, sdk::gma::LoadAdError error) {
            LogSY("AdMob: Banner ad failed to load with error: " + error.GetMessage(),
                  SharedUtils::MessageTypes::Warning);
            admob.isBannerRequestInQueue = false;
            admob.isBannerAdShowing = false;
            admob.OnBannerLoadFailedEvent.Raise();
        }));
    LogViewCallbacks(view, "Banner");
    view.OnAdClicked.Add([] { LogSY("AdMob: Banner view was clicked."); });
}

// Registers the type name alone. The adapter has no fields to set in a template, as its ids and
// positions come from SYSettings.
void SY_AdMob::Reflect(engine::TypeBuilder<SY_AdMob>& type) {
    type.Name("SY_AdMob");
}

}  // namespace switchyard
