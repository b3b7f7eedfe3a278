/*
 * Bridges the IronSource client to the mediation core: calls go to the shared agent, and the
 * client's callbacks come back as state flags and signals the core can bind to. Initialize
 * subscribes first, hands over consent and meta-data, and starts the client last, so early
 * callbacks already have a listener. Banner and interstitial loads share one pattern, in which an
 * in-queue flag blocks a second request until the loaded or failed callback clears it. Rewarded
 * ads have no request here; availability is asked of the client, and two per-show flags decide
 * between completion and skip.
 */
#include "mediation/networks/SY_IronSource.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/routine/Routine.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/networks/WhileAlive.h"
#include "sdk/levelplay/IronSourceAgent.h"

namespace switchyard {
namespace {

using quillon::shared::SharedUtils;
using sdk::levelplay::IronSource;
using sdk::levelplay::IronSourceAdInfo;
using sdk::levelplay::IronSourceBannerPosition;
using sdk::levelplay::IronSourceError;

// The adaptive banner's width on every device [density-independent pixels].
constexpr int kIronSourceBannerWidth = 320;

void IronSourceInfo(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::SY, SharedUtils::MessageTypes::Info);
}

void IronSourceWarning(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::SY, SharedUtils::MessageTypes::Warning);
}

// The head must end with an opening quote and bracket, because the format closes them straight
// after the network name. With head "Banner Ad Loaded: Network '(" and network "X", the line
// starts "Banner Ad Loaded: Network '(X)' eCPM '(".
std::string IronSourceAdInfoLine(std::string_view head, const IronSourceAdInfo& adInfo) {
    return fmt::format("{}{})' eCPM '({})' Country '({})'", head, adInfo.adNetwork,
                       adInfo.encryptedCPM, adInfo.country);
}

// The child-directed meta-data for the client and the networks behind it: each key with its
// value for a child-directed game and for any other.
struct ChildDirectedMetaData {
    // The pointers refer to string literals, so the table can be constexpr and nothing has to be
    // freed.
    const char* key;
    const char* childDirected;
    const char* otherwise;
};

// SetConsentAndMetaData sends each row, so supporting another key only takes a new row. Values are
// passed as text, and not all are "true" or "false": Pangle_COPPA uses "1" and "0", and
// AdMob_MaxContentRating names a rating.
constexpr ChildDirectedMetaData kChildDirectedMetaData[] = {
    {"is_child_directed", "true", "false"},
    {"is_deviceid_optout", "true", "false"},
    {"Google_Family_Self_Certified_SDKS", "true", "false"},
    {"AdColony_COPPA", "true", "false"},
    {"AdColony_APP_Child_Directed", "true", "false"},
    {"AppLovin_AgeRestrictedUser", "true", "false"},
    {"AdMob_TFCD", "true", "false"},
    {"AdMob_TFUA", "true", "false"},
    {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G", "MAX_AD_CONTENT_RATING_T"},
    {"Meta_Mixed_Audience", "true", "false"},
    {"Vungle_coppa", "true", "false"},
    {"Mintegral_COPPA", "true", "false"},
    {"Pangle_COPPA", "1", "0"},
    {"UnityAds_coppa", "true", "false"},
};

}  // namespace

// Call this once per adapter, since each call adds another set of subscriptions to m_connections
// and would have the same ad event handled twice. The key is passed to the client unchecked.
void SY_IronSource::Initialize(const std::string& key) {
    IronSourceInfo("Initializing IronSource network.");
    SetupInitializationDelegates();
    // Consent and the child-directed values have to reach the client before init, so that they
    // already apply when it brings up the networks behind it.
    SetConsentAndMetaData();
    sdk::levelplay::IronSourceAgent& agent = IronSource::Agent();
    agent.shouldTrackNetworkState(true);
    if (SYSettings::GetValidation()) agent.validateIntegration();
    SetupBannerDelegates();
    SetupInterstitialDelegates();
    SetupRewardedVideoDelegates();
    // Stays last: completion may be reported at any point from here on, and the handlers above
    // must be in place by then.
    agent.init(key);
}

void SY_IronSource::SetConsentAndMetaData() {
    sdk::levelplay::IronSourceAgent& agent = IronSource::Agent();
    const Switchyard* core = Switchyard::Instance();
    // Without a core instance consent counts as refused, so the client gets setConsent(false) and
    // do_not_sell "true". With consent given, the pair becomes true and "false".
    bool consent = core && core->GetConsentState();
    agent.setConsent(consent);
    agent.setMetaData("do_not_sell", consent ? "false" : "true");
    bool childDirected = SYSettings::IsChildDirected();
    for (const ChildDirectedMetaData& entry : kChildDirectedMetaData)
        agent.setMetaData(entry.key, childDirected ? entry.childDirected : entry.otherwise);
    // Sent whatever the consent and child-directed settings are.
    agent.setMetaData("Facebook_IS_CacheFlag", "ALL");
}

template <typename... Args, typename Handler>
void SY_IronSource::Subscribe(engine::Signal<Args...>& signal, Handler handler) {
    // Handlers take the adapter as their first parameter, which WhileAlive supplies, so the
    // lambdas passed in need no capture of this. The connection is stored in m_connections, so it
    // lasts beyond this call.
    m_connections.push_back(engine::Connect(signal, WhileAlive(*this, std::move(handler))));
}

void SY_IronSource::SetupInitializationDelegates() {
    IronSourceInfo("Initialization delegates subscribed.");
    sdk::levelplay::IronSourceEvents& events = IronSource::Agent().events;
    // Kept apart from m_connections so that SDKInitializedEvent can drop this one subscription
    // while the others stay.
    m_initializationConnection = engine::Connect(
        events.onSdkInitializationCompletedEvent,
        WhileAlive(*this, [](SY_IronSource& adapter) { adapter.SDKInitializedEvent(); }));
    Subscribe(events.onImpressionDataReadyEvent,
              [](SY_IronSource& adapter, const sdk::levelplay::IronSourceImpressionData& data) {
                  adapter.ImpressionDataReadyEvent(data);
              });
}

void SY_IronSource::SDKInitializedEvent() {
    IronSourceInfo("SDK initialization successful !");
    // Set before the signal is raised, so its handlers already see the adapter as initialised.
    // From here on OnApplicationPause also starts forwarding.
    isInitialized = true;
    // Completion is handled once per subscription; a repeated report from the client would
    // otherwise raise OnNetworkInitializeSuccess again.
    m_initializationConnection.Disconnect();
    // The test suite needs both settings, test mode and test suite; either one alone does nothing.
    if (SYSettings::GetTestMode() && SYSettings::GetTestSuite())
        IronSource::Agent().launchTestSuite();
    OnNetworkInitializeSuccess.Raise();
}

void SY_IronSource::ImpressionDataReadyEvent(
    const sdk::levelplay::IronSourceImpressionData& impressionData) {
    // Revenue data goes straight to the core rather than through a signal, and is dropped when
    // there is no core instance.
    if (Switchyard* core = Switchyard::Instance())
        core->IronsourceImpressionDataEvent(impressionData);
}

// --- banner -----------------------------------------------------------------------------------

void SY_IronSource::SetupBannerDelegates() {
    sdk::levelplay::IronSourceBannerEvents& events = IronSource::Agent().bannerEvents;
    Subscribe(events.onAdLoadedEvent, [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
        adapter.BannerAdLoadedEvent(adInfo);
    });
    Subscribe(events.onAdScreenPresentedEvent,
              [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
                  adapter.BannerOnAdScreenPresentedEvent(adInfo);
              });
    Subscribe(events.onAdLoadFailedEvent, [](SY_IronSource& adapter, const IronSourceError& error) {
        adapter.BannerAdLoadFailedEvent(error);
    });
}

void SY_IronSource::RequestBanner() {
    if (isBannerRequestInQueue) {
        IronSourceInfo("Request to load IronSource Banner Ad already in queue.");
        return;
    }
    // The client's shared size object is changed, as every later banner of the run expects.
    sdk::levelplay::IronSourceBannerSize& size = sdk::levelplay::IronSourceBannerSize::BANNER();
    size.SetRespectAndroidCutouts(true);
    size.SetAdaptive(true, kIronSourceBannerWidth);
    // Raised before loadBanner, so that a callback arriving during the call clears the flag
    // instead of having its result overwritten.
    isBannerRequestInQueue = true;
    IronSourceInfo("Requesting IronSource Banner Ad.");
    IronSource::Agent().loadBanner(size, GetBannerPosition());
}

IronSourceBannerPosition SY_IronSource::GetBannerPosition() {
    // The setting is a plain integer, hence the casts in the case labels. A value matching neither
    // TOP nor BOTTOM logs a warning and falls back to TOP, so a banner can still load.
    switch (SYSettings::GetBannerPosition()) {
        case static_cast<int32_t>(BannerPositions::TOP):
            return IronSourceBannerPosition::TOP;
        case static_cast<int32_t>(BannerPositions::BOTTOM):
            return IronSourceBannerPosition::BOTTOM;
        default:
            IronSourceWarning("IronSource Banner Position not set. Defaulting to Top Center.");
            return IronSourceBannerPosition::TOP;
    }
}

void SY_IronSource::ShowBanner() {
    IronSourceInfo("Showing IronSource Banner Ad.");
    // Handlers run before the flag changes and before the client is told to display, so during
    // this signal isBannerAdShowing still has its earlier value. HideBanner keeps the same order.
    OnBannerShowEvent.Raise();
    isBannerAdShowing = true;
    IronSource::Agent().displayBanner();
}

void SY_IronSource::HideBanner() {
    IronSourceInfo("Hiding IronSource Banner Ad.");
    OnBannerHideEvent.Raise();
    isBannerAdShowing = false;
    IronSource::Agent().hideBanner();
}

void SY_IronSource::DestroyBanner() {
    IronSourceInfo("Destroying IronSource Banner Ad.");
    // Unlike show and hide, both flags are cleared before the signal, so handlers already find the
    // banner gone, although the client destroys it only afterwards.
    isBannerAvailable = false;
    isBannerAdShowing = false;
    OnBannerDestroyEvent.Raise();
    IronSource::Agent().destroyBanner();
}

void SY_IronSource::BannerAdLoadedEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("Banner Ad Loaded: Network '(", adInfo));
    // All three flags settle before the signal. A handler may therefore call ShowBanner at once,
    // and the showing flag it sets is not reset afterwards.
    isBannerRequestInQueue = false;
    isBannerAvailable = true;
    isBannerAdShowing = false;
    OnBannerLoadSuccess.Raise();
}

void SY_IronSource::BannerOnAdScreenPresentedEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("Banner Ad Presented: Network '(", adInfo));
}

void SY_IronSource::BannerAdLoadFailedEvent(const IronSourceError& error) {
    // Cleared before the signal, so a handler that retries with RequestBanner is not turned away
    // as already in queue. The failure is logged after the signal, so the log of such a retry
    // comes first.
    isBannerRequestInQueue = false;
    isBannerAvailable = false;
    isBannerAdShowing = false;
    OnBannerLoadFailed.Raise();
    IronSourceInfo("Banner Failed to load: " + error.ToString());
}

// --- interstitial -----------------------------------------------------------------------------

void SY_IronSource::SetupInterstitialDelegates() {
    sdk::levelplay::IronSourceInterstitialEvents& events = IronSource::Agent().interstitialEvents;
    Subscribe(events.onAdReadyEvent, [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
        adapter.InterstitialAdReadyEvent(adInfo);
    });
    Subscribe(events.onAdLoadFailedEvent, [](SY_IronSource& adapter, const IronSourceError& error) {
        adapter.InterstitialOnAdLoadFailed(error);
    });
    Subscribe(events.onAdOpenedEvent, [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
        adapter.InterstitialOnAdOpenedEvent(adInfo);
    });
    Subscribe(events.onAdClosedEvent, [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
        adapter.InterstitialAdClosedEvent(adInfo);
    });
}

void SY_IronSource::RequestInterstitial() {
    if (isInterstitialRequestInQueue) {
        IronSourceInfo("Request to load IronSource Interstitial Ad already in queue.");
        return;
    }
    isInterstitialRequestInQueue = true;
    IronSourceInfo("Requesting IronSource Interstitial Ad.");
    IronSource::Agent().loadInterstitial();
}

void SY_IronSource::ShowInterstitial() {
    // Returns without waiting for the ad; the show happens in the routine once the configured
    // delay has passed, so the log line below marks the request rather than the ad appearing.
    StartRoutine(ShowInterstitialAfter(SYSettings::GetAdDelay()));
    IronSourceInfo("Showing IronSource Interstitial Ad.");
}

// The delay is taken by value, so it lives in the coroutine's own frame and stays valid after
// ShowInterstitial returns.
engine::Routine SY_IronSource::ShowInterstitialAfter(double realSeconds) {
    co_await engine::WaitRealtime(realSeconds);
    IronSource::Agent().showInterstitial();
}

void SY_IronSource::InterstitialAdReadyEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("IronSource Interstitial Ad Ready: Network '(", adInfo));
    isInterstitialRequestInQueue = false;
    // One load serves one show: the flag goes up here and down again when the ad opens or a load
    // fails.
    isInterstitialAvailable = true;
    OnInterstitialLoadSuccessEvent.Raise();
}

void SY_IronSource::InterstitialOnAdLoadFailed(const IronSourceError& ironSourceError) {
    isInterstitialRequestInQueue = false;
    isInterstitialAvailable = false;
    OnInterstitialLoadFailedEvent.Raise();
    IronSourceInfo(fmt::format(
        "IronSource Interstitial Ad Failed to Load: Error Code '({})' Description '({})",
        ironSourceError.getCode(), ironSourceError.getDescription()));
}

void SY_IronSource::InterstitialOnAdOpenedEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("IronSource Interstitial Ad Opened: Network '(", adInfo));
    // Dropped at opening rather than at close, so the ad on screen is not offered a second time.
    isInterstitialAvailable = false;
    OnInterstitialShowEvent.Raise();
}

void SY_IronSource::InterstitialAdClosedEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("IronSource Interstitial Ad Closed: Network '(", adInfo));
    OnInterstitialCloseEvent.Raise();
}

// --- rewarded ---------------------------------------------------------------------------------

void SY_IronSource::SetupRewardedVideoDelegates() {
    sdk::levelplay::IronSourceRewardedVideoEvents& events = IronSource::Agent().rewardedVideoEvents;
    Subscribe(events.onAdAvailableEvent,
              [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
                  adapter.RewardedVideoAvailabileEvent(adInfo);
              });
    Subscribe(events.onAdOpenedEvent, [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
        adapter.RewardedVideoOnAdOpenedEvent(adInfo);
    });
    Subscribe(events.onAdUnavailableEvent,
              [](SY_IronSource& adapter) { adapter.RewardedVideoOnAdUnavailable(); });
    Subscribe(events.onAdRewardedEvent,
              [](SY_IronSource& adapter, const sdk::levelplay::IronSourcePlacement& placement,
                 const IronSourceAdInfo& adInfo) {
                  adapter.RewardedVideoAdRewardedEvent(placement, adInfo);
              });
    Subscribe(events.onAdClosedEvent, [](SY_IronSource& adapter, const IronSourceAdInfo& adInfo) {
        adapter.RewardedVideoOnAdClosedEvent(adInfo);
    });
}

bool SY_IronSource::IsRewardedAvailable() const {
    return IronSource::Agent().isRewardedVideoAvailable();
}

void SY_IronSource::ShowRewardedVideo() {
    // With no video ready this returns silently: no signal is raised and the per-show flags stay
    // as they were.
    if (!IsRewardedAvailable()) return;
    IronSourceInfo("Showing IronSource Rewarded Video.");
    // Both flags are reset before the client is called, so callbacks of this show do not meet the
    // state of the previous one.
    m_rewardedShowing = true;
    m_rewardPaidThisShow = false;
    IronSource::Agent().showRewardedVideo();
}

void SY_IronSource::RewardedVideoAvailabileEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("IronSource Rewarded Ad Ready: Network '(", adInfo));
    OnRewardedLoadSuccessEvent.Raise();
}

void SY_IronSource::RewardedVideoOnAdOpenedEvent(const IronSourceAdInfo& adInfo) {
    IronSourceInfo(IronSourceAdInfoLine("IronSource Rewarded Ad Opened: Network '(", adInfo));
    OnRewardedShowEvent.Raise();
}

void SY_IronSource::RewardedVideoOnAdUnavailable() {
    IronSourceInfo("IronSource Rewarded Ad is not available at the moment.");
    OnRewardedLoadFailedEvent.Raise();
}

void SY_IronSource::RewardedVideoAdRewardedEvent(const sdk::levelplay::IronSourcePlacement&,
                                                 const IronSourceAdInfo& adInfo) {
    // Guards against a repeated reward callback: the first sets the flag and raises
    // OnRewardedCompleteEvent, a second in the same show stops here.
    if (m_rewardPaidThisShow) return;
    m_rewardPaidThisShow = true;
    IronSourceInfo(IronSourceAdInfoLine("IronSource Rewarded Ad Completed: Network '(", adInfo));
    OnRewardedCompleteEvent.Raise();
}

void SY_IronSource::RewardedVideoOnAdClosedEvent(const IronSourceAdInfo&) {
    // Ignores a close with no show under way, including a second close for the same show.
    if (!m_rewardedShowing) return;
    m_rewardedShowing = false;
    // If the reward came first, the close ends the show quietly. If the flag is still false, as
    // when the player leaves early, OnRewardedSkippedEvent is raised instead.
    if (m_rewardPaidThisShow) return;
    IronSourceInfo("IronSource Rewarded Ad closed without a reward.");
    OnRewardedSkippedEvent.Raise();
}

// --- engine hooks -----------------------------------------------------------------------------

void SY_IronSource::OnApplicationPause(bool isPaused) {
    // Pause changes before initialisation completes are dropped, not stored for later.
    if (isInitialized) IronSource::Agent().onApplicationPause(isPaused);
}

void SY_IronSource::Reflect(engine::TypeBuilder<SY_IronSource>& type) {
    type.Name("SY_IronSource");
}

}  // namespace switchyard
