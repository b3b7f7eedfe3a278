#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "mediation/SYSettings.h"
#include "sdk/gma/AdTypes.h"

namespace sdk::gma {
class AppOpenAd;
class BannerView;
class InitializationStatus;
class InterstitialAd;
class RewardedAd;
}  // namespace sdk::gma

namespace switchyard {

// The ADMOB network's adapter on the mobile-ads client. The mediation core adds it to its own
// object at start-up and binds its handlers to the notifications below; each format offers a
// request guarded by an in-queue flag, an availability answer and a show. Every client callback
// arrives on the main thread.
class SY_AdMob : public engine::Component {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    // Heads the log lines that name the network.
    static constexpr const char* prefix = "AdMob: ";
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{1};

    // The client reported its initialisation complete.
    bool isInitialized = false;
    engine::Signal<> OnNetworkInitializeSuccess;

    AdMobAdUnits adUnits;

    // --- app open -------------------------------------------------------------------------------
    std::shared_ptr<sdk::gma::AppOpenAd> appOpenAd;
    // Load time plus APPOPEN_TIMEOUT [local clock].
    LocalTime appOpenExpireTime{};
    bool isAppOpenRequestInQueue = false;
    engine::Signal<> OnAppOpenShowEvent;
    engine::Signal<> OnAppOpenLoadSuccessEvent;
    engine::Signal<> OnAppOpenLoadFailedEvent;
    engine::Signal<> OnAppOpenClosedEvent;

    // --- MREC -----------------------------------------------------------------------------------
    std::shared_ptr<sdk::gma::BannerView> mrecBannerAd;
    bool isMRECRequestInQueue = false;
    bool isMRECAdShowing = false;
    // Bottom until SetMRECPosition runs, on the update after initialisation.
    sdk::gma::AdPosition mrecPosition = sdk::gma::AdPosition::Bottom;
    engine::Signal<> OnMRECBannerShowEvent;
    engine::Signal<> OnMRECBannerHideEvent;
    engine::Signal<> OnMRECBannerDestroyEvent;
    engine::Signal<> OnMRECBannerLoadSuccessEvent;
    engine::Signal<> OnMRECBannerLoadFailedEvent;
    engine::Signal<> OnMRECBannerClickedEvent;

    // --- banner ---------------------------------------------------------------------------------
    std::shared_ptr<sdk::gma::BannerView> bannerAd;
    bool isBannerRequestInQueue = false;
    bool isBannerAdShowing = false;
    engine::Signal<> OnBannerShowEvent;
    engine::Signal<> OnBannerHideEvent;
    engine::Signal<> OnBannerDestroyEvent;
    engine::Signal<> OnBannerLoadSuccessEvent;
    engine::Signal<> OnBannerLoadFailedEvent;

    // --- interstitial ---------------------------------------------------------------------------
    std::shared_ptr<sdk::gma::InterstitialAd> interstitialAd;
    bool isInterstitialRequestInQueue = false;
    engine::Signal<> OnInterstitialShowEvent;
    engine::Signal<> OnInterstitialCloseEvent;
    engine::Signal<> OnInterstitialLoadSuccessEvent;
    engine::Signal<> OnInterstitialLoadFailedEvent;

    // --- rewarded -------------------------------------------------------------------------------
    std::shared_ptr<sdk::gma::RewardedAd> rewardedAd;
    bool isrewardedRequestInQueue = false;
    engine::Signal<> OnRewardedShowEvent;
    engine::Signal<> OnRewardedCloseEvent;
    // At most once per show.
    engine::Signal<> OnRewardedCompleteEvent;
    // Raised, before OnRewardedCloseEvent, when a shown ad closes without having paid its reward.
    engine::Signal<> OnRewardedSkippedEvent;
    engine::Signal<> OnRewardedLoadSuccessEvent;
    engine::Signal<> OnRewardedLoadFailedEvent;

    void Initialize();

    void RequestAppOpen();
    bool IsAppOpenAvailable() const;
    void ShowAppOpen();

    void RequestMRECBanner();
    bool IsMRECBannerAvailable() const { return mrecBannerAd != nullptr; }
    void ShowMRECBanner();
    void HideMRECBanner();
    void DestroyMRECBanner();
    bool IsMrecRequestInQueue() const { return isMRECRequestInQueue; }
    bool IsMRECBannerAdShowing() const { return isMRECAdShowing; }

    void RequestBanner();
    bool IsBannerAvailable() const { return bannerAd != nullptr; }
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerAdShowing() const { return isBannerAdShowing; }

    void RequestInterstitial();
    bool IsInterstitialAvailable() const;
    void ShowInterstitial();

    void RequestRewarded();
    bool IsRewardedAvailable() const;
    void ShowRewarded();

    // Overwrites adUnits with the client's published sample units of the current platform
    // (Android and iOS; other platforms keep theirs).
    void SetTestIds();
    void OnInitComplete(const sdk::gma::InitializationStatus& status);
    static sdk::gma::AdRequest CreateAdRequest() { return {}; }
    void SetupAppOpenDelegates(sdk::gma::AppOpenAd& ad);
    void SetupMRECDelegates();
    void SetupBannerDelegates(sdk::gma::BannerView& _bannerAd);
    void SetupInterstitialDelegates(sdk::gma::InterstitialAd& ad);
    void SetupRewardedAdDelegates(sdk::gma::RewardedAd& ad);
    static sdk::gma::AdPosition GetBannerPosition();
    void SetMRECPosition();

    static void Reflect(engine::TypeBuilder<SY_AdMob>& type);

private:
    void OnAppOpenLoaded(std::shared_ptr<sdk::gma::AppOpenAd> ad,
                         std::optional<sdk::gma::LoadAdError> error);
    void OnInterstitialLoaded(std::shared_ptr<sdk::gma::InterstitialAd> ad,
                              std::optional<sdk::gma::LoadAdError> error);
    void OnRewardedLoaded(std::shared_ptr<sdk::gma::RewardedAd> ad,
                          std::optional<sdk::gma::LoadAdError> error);
    void OnRewardEarned(const sdk::gma::Reward& reward);
    void OnRewardedClosed();

    // Whether the rewarded ad on screen has paid its reward yet.
    bool m_rewardPaidThisShow = false;
};

}  // namespace switchyard
