#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "sdk/levelplay/IronSourceTypes.h"

namespace switchyard {

// The MEDIATION network's adapter on the mediation-network client. The mediation core adds it
// when a mediation key is present and binds its handlers to the notifications below. It hands
// the player's consent and child-directed status to the client as meta-data before start-up and
// passes impression data to the core. Every client callback arrives on the main thread.
class SY_IronSource : public engine::Component {
public:
    bool isInitialized = false;
    engine::Signal<> OnNetworkInitializeSuccess;

    // --- banner ---------------------------------------------------------------------------------
    bool isBannerRequestInQueue = false;
    bool isBannerAvailable = false;
    bool isBannerAdShowing = false;
    engine::Signal<> OnBannerShowEvent;
    engine::Signal<> OnBannerHideEvent;
    engine::Signal<> OnBannerDestroyEvent;
    engine::Signal<> OnBannerLoadSuccess;
    engine::Signal<> OnBannerLoadFailed;

    // --- interstitial ---------------------------------------------------------------------------
    bool isInterstitialRequestInQueue = false;
    bool isInterstitialAvailable = false;
    engine::Signal<> OnInterstitialShowEvent;
    engine::Signal<> OnInterstitialCloseEvent;
    engine::Signal<> OnInterstitialLoadSuccessEvent;
    engine::Signal<> OnInterstitialLoadFailedEvent;

    // --- rewarded (the client loads by itself) --------------------------------------------------
    engine::Signal<> OnRewardedShowEvent;
    // At most once per show.
    engine::Signal<> OnRewardedCompleteEvent;
    engine::Signal<> OnRewardedLoadSuccessEvent;
    engine::Signal<> OnRewardedLoadFailedEvent;
    // Kept for the shape both adapters share; this adapter never raises it.
    engine::Signal<> OnRewardedCloseEvent;
    // Raised when a shown rewarded video closes without having paid its reward.
    engine::Signal<> OnRewardedSkippedEvent;

    // `key` is the application key the core chose; it is never logged.
    void Initialize(const std::string& key);

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerRequestInQueue() const { return isBannerRequestInQueue; }
    bool IsBannerAvailable() const { return isBannerAvailable; }
    bool IsBannerAdShowing() const { return isBannerAdShowing; }

    void RequestInterstitial();
    // Shows after the settings' ad delay [seconds, real time], without checking availability
    // again.
    void ShowInterstitial();
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }

    bool IsRewardedAvailable() const;
    void ShowRewardedVideo();

    static sdk::levelplay::IronSourceBannerPosition GetBannerPosition();

    void OnApplicationPause(bool isPaused) override;

    static void Reflect(engine::TypeBuilder<SY_IronSource>& type);

private:
    void SetupInitializationDelegates();
    void SetupBannerDelegates();
    void SetupInterstitialDelegates();
    void SetupRewardedVideoDelegates();
    void SetConsentAndMetaData();

    void SDKInitializedEvent();
    void ImpressionDataReadyEvent(const sdk::levelplay::IronSourceImpressionData& impressionData);
    void BannerAdLoadedEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void BannerOnAdScreenPresentedEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void BannerAdLoadFailedEvent(const sdk::levelplay::IronSourceError& error);
    void InterstitialAdReadyEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void InterstitialOnAdLoadFailed(const sdk::levelplay::IronSourceError& ironSourceError);
    void InterstitialOnAdOpenedEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void InterstitialAdClosedEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void RewardedVideoAvailabileEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void RewardedVideoOnAdOpenedEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);
    void RewardedVideoOnAdUnavailable();
    void RewardedVideoAdRewardedEvent(const sdk::levelplay::IronSourcePlacement& placement,
                                      const sdk::levelplay::IronSourceAdInfo& adInfo);
    // Reports a close without a reward; the shared shape raises no close for this network.
    void RewardedVideoOnAdClosedEvent(const sdk::levelplay::IronSourceAdInfo& adInfo);

    engine::Routine ShowInterstitialAfter(double realSeconds);

    // Subscribes `handler` (called with this adapter first) until the adapter is destroyed:
    // the connections are the destruction hook's whole work.
    template <typename... Args, typename Handler>
    void Subscribe(engine::Signal<Args...>& signal, Handler handler);

    // Ends itself on the first initialisation callback.
    engine::ScopedConnection m_initializationConnection;
    std::vector<engine::ScopedConnection> m_connections;
    // A show this adapter started is on screen, and whether it has paid its reward yet.
    bool m_rewardedShowing = false;
    bool m_rewardPaidThisShow = false;
};

}  // namespace switchyard
