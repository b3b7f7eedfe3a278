#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AdConfig.h"
#include "core/CampaignData.h"
#include "core/SharedEnums.h"
#include "core/SingletonPersistent.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/signal/Signal.h"

namespace engine {
class Scene;
}

namespace sdk::levelplay {
struct IronSourceImpressionData;
}

namespace switchyard {

class SY_AdMob;
class SY_GameAnalytics;
class SY_IronSource;
class SY_PrivacyConsent;
class SY_QuillonAds;

// The public ad outcomes of the mediation core, class-level and kept per runtime. Handlers take
// no arguments; raising an empty list does nothing. OnAppOpenLoadSuccessEvent is emptied by every
// app-open request pass and OnAppOpenClosedEvent by every app-open show attempt, outside
// subscribers included.
struct SwitchyardEvents {
    engine::Signal<> OnNetworksInitializeEvent;
    // Declared for subscribers; the core never raises it.
    engine::Signal<> OnNetworksInitializeFailEvent;

    engine::Signal<> OnAppOpenLoadSuccessEvent;
    engine::Signal<> OnAppOpenShowEvent;
    engine::Signal<> OnAppOpenLoadFailedEvent;
    engine::Signal<> OnAppOpenClosedEvent;

    engine::Signal<> OnBannerAdLoadSuccessEvent;
    engine::Signal<> OnBannerAdLoadFailedEvent;
    engine::Signal<> OnBannerAdShowEvent;
    engine::Signal<> OnBannerAdHideEvent;
    engine::Signal<> OnBannerAdDestroyEvent;

    engine::Signal<> OnMRECBannerAdLoadSuccessEvent;
    engine::Signal<> OnMRECBannerAdLoadFailedEvent;
    engine::Signal<> OnMRECBannerAdShowEvent;
    engine::Signal<> OnMRECBannerAdHideEvent;
    engine::Signal<> OnMRECBannerAdClickedEvent;
    engine::Signal<> OnMRECBannerAdDestroyEvent;

    engine::Signal<> OnInterstitialAdLoadSuccessEvent;
    engine::Signal<> OnInterstitialAdLoadFailedEvent;
    engine::Signal<> OnInterstitialAdShownEvent;
    engine::Signal<> OnInterstitialAdClosedEvent;

    engine::Signal<> OnRewardedVideoLoadSuccessEvent;
    engine::Signal<> OnRewardedVideoLoadFailedEvent;
    engine::Signal<> OnRewardedVideoOpenEvent;
    // The shown ad paid its reward: at most once per show.
    engine::Signal<> OnRewardedVideoCompleteEvent;
    // The shown ad closed without paying its reward.
    engine::Signal<> OnRewardedVideoSkippedEvent;

    engine::Signal<> OnSpotlightAdLoadSuccessEvent;
    engine::Signal<> OnSpotlightAdShownEvent;
    engine::Signal<> OnSpotlightAdHideEvent;
};

// The mediation core: one persistent component on the object "Switchyard" that the game manager
// creates. The initializer hands it the project record through Initialize(); it waits for
// consent, then starts the networks, mediation and analytics, counts ready reports against the
// network priority list and requests the first app-open ad. Every format walks the priority list
// (SwitchyardFullScreen.cpp, SwitchyardBanners.cpp); the analytics forwarders drop events while
// no analytics component exists. Main thread only; adapter notifications arrive there too.
class Switchyard : public quillon::shared::SingletonPersistent<Switchyard> {
public:
    using Networks = quillon::shared::Networks;

    static constexpr const char* kObjectName = "Switchyard";
    // {0}: the game's orientation by name.
    static constexpr const char* kLoaderPath = "QuillonGames/Switchyard/Loader/Prefabs/Loader ({})";

    // [seconds, real time] the background-ad pause outlasts a resume, so an app-open ad does not
    // follow straight on a closing interstitial.
    static constexpr double kBackgroundResumeDelay = 2.0;
    // [seconds, real time] the app-open overlay stays up at most this long once switched on.
    static constexpr double kLoaderDismissDelay = 2.0;

    static SwitchyardEvents& Events();

    // --- start-up (Switchyard.cpp) --------------------------------------------------------------
    // Keeps both lists on every call (either may be absent); the first call also starts consent,
    // and the rest of start-up waits for it.
    void Initialize(std::optional<std::vector<quillon::shared::AdConfig>> config,
                    std::optional<std::vector<quillon::shared::CampaignData>> campaign);
    // Started and every entry of the priority list reported ready.
    bool IsInitialized() const { return m_isInitiated && m_isInitialized; }
    // Continuation of a tracking prompt [0 not asked, 1 authorised, 2 denied, 3 restricted].
    void OnAppTrackingComplete(int state);

    // --- consent --------------------------------------------------------------------------------
    void ShowConsentDialogue();
    // False / absent while there is no consent component.
    bool IsConsentRequired() const;
    std::optional<std::string> GetTCFConsentString() const;
    // True unless "ConsentState" is stored with a value other than 1.
    void SetGDPRConsentState();
    bool GetConsentState() const { return m_consentState; }
    void SetConsentState(bool state) { m_consentState = state; }

    // --- background ads (app-open on resume) ----------------------------------------------------
    // Also cancels a clear still pending from an earlier resume, which would otherwise lift the
    // pause under the ad that set it again.
    void PauseBackgroundAds();
    // Clears the pause after 2 seconds of real time.
    void ResumeBackgroundAds();
    bool AreBackgroundAdsPaused() const { return m_pauseBackgroundAds; }

    // --- app open, interstitial, rewarded (SwitchyardFullScreen.cpp) ----------------------------
    void RequestAppOpen(int priorityIndex);
    bool IsAppOpenAvailable(int priorityIndex);
    // `checkAds`: hide a banner and an MREC on screen for the ad and show them again after it.
    void ShowAppOpen(int priorityIndex, bool checkAds);
    // Shows or hides the loading overlay; shown, it hides itself 2 s of real time later.
    void ToggleAppOpenLoader(bool state);
    void RequestInterstitial(int priorityIndex);
    // A negative answer from an existing adapter also asks it to load.
    bool IsInterstitialAvailable(int priorityIndex);
    void ShowInterstitial(const std::string& placementName, int priorityIndex);
    void RequestRewarded(int priorityIndex);
    bool IsRewardedVideoAvailable(int priorityIndex);
    void ShowRewardedVideo(const std::string& placementName, int priorityIndex);

    // --- banner, MREC, spotlight (SwitchyardBanners.cpp) ----------------------------------------
    void RequestBanner(int priorityIndex);
    bool IsBannerAvailable(int priorityIndex);
    bool IsBannerShowing() const;
    void ShowBanner(int priorityIndex);
    void HideBanner();
    void DestroyBanner();
    // Loads nothing: MRECs load on their first show.
    void RequestMRECBanner(int priorityIndex);
    bool IsMRECBannerAvailable(int priorityIndex);
    bool IsMRECBannerShowing() const;
    void ShowMRECBanner(int priorityIndex);
    // An MREC still loading is hidden as soon as it arrives.
    void HideMRECBanner();
    void DestroyMRECBanner();
    bool IsSpotlightAdAvailable();
    void ShowSpotlightAd();
    void HideSpotlightAd();
    // Reports of the cross-promotion component.
    void SpotlightAdLoaded();
    void SpotlightAdShown();
    void SpotlightAdHidden();

    // --- analytics forwarders (SwitchyardAnalytics.cpp); names are lower-cased ------------------
    void PlayButtonEvent();
    void ShopOpenEvent();
    void ShopExitEvent();
    void GamePauseEvent();
    void GameResumeEvent();
    void GenericDesignEvent(const std::string& EventName);
    void GenericProgressionStart(const std::string& eventName);
    void GenericProgressionComplete(const std::string& eventName);
    void GenericProgressionFail(const std::string& eventName);
    void ProgressionStart(const std::string& EventName, int Index);
    void ProgressionComplete(const std::string& EventName, int Index);
    void ProgressionFail(const std::string& EventName, int Index);
    void ResourceAddedEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId);
    void ResourceSpentEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId);
    void AppOpenEvent(const std::string& eventType, const std::string& adPlacement);
    void BannerEvent(const std::string& eventType, const std::string& adPlacement);
    void MRECEvent(const std::string& eventType, const std::string& adPlacement);
    void InterstitialEvent(const std::string& eventType, const std::string& adPlacement);
    void RewardedVideoEvent(const std::string& eventType, const std::string& adPlacement);
    void QuillonAdDisplayed(const std::string& appName);
    void QuillonAdClicked(const std::string& appName);
    // Impression records of the MEDIATION adapter; not forwarded.
    void IronsourceImpressionDataEvent(const sdk::levelplay::IronSourceImpressionData&) {}

    // --- state ----------------------------------------------------------------------------------
    SY_AdMob* AdMob() const;
    SY_IronSource* IronSource() const;
    SY_PrivacyConsent* Privacy() const;
    SY_GameAnalytics* GameAnalytics() const;
    const std::string& mediationKey() const { return m_medKey; }
    int maxNetworks() const { return m_maxNetworks; }
    int networkCounter() const { return m_networkCounter; }
    int appOpenPriorityIndex() const { return m_appOpenPriorityIndex; }
    int interstitialPriorityIndex() const { return m_interstitialPriorityIndex; }
    int rewardedPriorityIndex() const { return m_rewardedPriorityIndex; }
    bool firstStart() const { return m_firstStart; }
    bool appOpenShownAtfirstStart() const { return m_appOpenShownAtfirstStart; }
    engine::Object* appOpenLoader() const { return m_appOpenLoader.get(); }
    const std::optional<std::vector<quillon::shared::AdConfig>>& adConfigs() const {
        return m_adConfigs;
    }
    const std::optional<std::vector<quillon::shared::CampaignData>>& campaignsData() const {
        return m_campaignsData;
    }
    const std::optional<std::vector<quillon::shared::CampaignData>>& CampaignsData() const {
        return m_campaignsData;
    }

    static void Reflect(engine::TypeBuilder<Switchyard>& type);

protected:
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    struct FullScreenFormat;
    using Handler = std::function<void(Switchyard&)>;

    // Lines of source SY through the shared logger.
    static void LogInfo(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // `message` with {} replaced by the network's name (a value outside Networks by its number).
    static std::string Say(const char* message, Networks network);
    static bool IsKnownNetwork(Networks network);
    // [seconds, game time] after the `attempt`th pass that ran off the list: 2, 4, … 64, then 64.
    static double BackoffDelay(int attempt);

    // Start-up steps, in order.
    void StartMediation();
    void SetMediationKeys();
    void StartAppTracking();
    void InitializeNetworks();
    void InitializeCrossPromotion();
    void InitializeMediation();
    void InitializeAnalytics();
    void NetworkInitialized();
    void CreateAppOpenLoader();
    void RequestAds();
    void OnSceneChanged();

    // Handler binding: Bind empties the adapter notification first, so the latest pass's handler
    // is its only one. Handlers reach the core through a Ref and are skipped once it is gone.
    void Bind(engine::Signal<>& notification, Handler handler);
    void AddHandler(engine::Signal<>& notification, Handler handler);

    // The priority walks shared by the three full-screen formats.
    void RequestWalk(const FullScreenFormat& format, int priorityIndex);
    bool AvailabilityCheck(const FullScreenFormat& format, int priorityIndex);
    void ShowWalk(const FullScreenFormat& format, const std::string& placementName,
                  int priorityIndex);
    void ArmFirstStartAppOpen();
    void BindAppOpenClose(SY_AdMob& adMob, bool checkAds);
    void BannerNoFill();
    void BindBannerHidden();
    void BindBannerDestroyed();
    void BindMRECHandlers(SY_AdMob& adMob, int priorityIndex);

    // The one door to the analytics component; nothing while there is none.
    void SendToAnalytics(const std::function<void(SY_GameAnalytics&)>& send) const;

    engine::Routine RequestDelayed(const FullScreenFormat* format, double delay);
    engine::Routine RequestBannerDelayed(double delay);
    engine::Routine RequestMRECBannerDelayed(double delay);
    engine::Routine DismissAppOpenLoader(double delay);
    engine::Routine ClearBackgroundPauseAfter(double realSeconds);

    std::string m_medKey;
    bool m_consentState = false;
    bool m_isInitiated = false;
    bool m_isInitialized = false;
    engine::Ref<SY_PrivacyConsent> m_privacy;
    engine::Ref<SY_IronSource> m_ironSource;
    engine::Ref<SY_AdMob> m_adMob;
    engine::Ref<SY_GameAnalytics> m_gameAnalytics;
    engine::Ref<SY_QuillonAds> m_quillonAds;
    int m_maxNetworks = 0;
    int m_networkCounter = 0;
    int m_appOpenPriorityIndex = 0;
    int m_interstitialPriorityIndex = 0;
    int m_rewardedPriorityIndex = 0;
    int m_appOpenRetryAttempt = 0;
    int m_bannerRetryAttempt = 0;
    int m_mrecRetryAttempt = 0;
    int m_interstitialRetryAttempt = 0;
    int m_rewardedRetryAttempt = 0;
    bool m_firstStart = true;
    bool m_appOpenShownAtfirstStart = false;
    bool m_pauseBackgroundAds = false;
    engine::Ref<engine::Object> m_appOpenLoader;
    engine::RoutineHandle m_loaderDismissal;
    engine::RoutineHandle m_backgroundResume;
    std::optional<std::vector<quillon::shared::AdConfig>> m_adConfigs;
    std::optional<std::vector<quillon::shared::CampaignData>> m_campaignsData;
    engine::ScopedConnection m_consentSettled;
    engine::ScopedConnection m_trackingAnswered;
    engine::ScopedConnection m_sceneChanged;
};

}  // namespace switchyard
