/*
 * Plays a mediation network without a real one: requests become delayed actions posted to the
 * sandbox, whose answers update the agent's flags and raise its events. Init must come first for
 * rewarded videos, which then cycle through load, show and reload without the caller;
 * interstitials and banners are loaded on request. Load failures and auction numbers for the three
 * formats come from LoadError, and both full-screen formats share one path that opens an overlay
 * and reports its life. Posted actions capture the bare agent pointer, so the agent has to outlive
 * them.
 */
#include "sdk/levelplay/SandboxIronSourceAgent.h"

#include <fmt/format.h>

#include <optional>

#include "engine/log/Log.h"
#include "sdk/sandbox/BannerOverlay.h"
#include "sdk/sandbox/FullScreenOverlay.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk::levelplay {
namespace {

// The client's "no fill", "show without a ready ad" and "show during a show" codes.
constexpr int kNoFill = 509;
constexpr int kNotReady = 1023;
constexpr int kAlreadyShowing = 1036;

// The error of a show with nothing ready, a forced failure, or another ad on screen.
std::optional<IronSourceError> ShowError(Sandbox& sandbox, const FormatSandbox& format,
                                         bool ready) {
    // The order decides which error wins: a forced failure is reported even if nothing is ready,
    // and a missing ad is reported before a busy screen.
    if (format.failShow) return IronSourceError(format.showErrorCode, format.showErrorMessage);
    if (!ready) return IronSourceError(kNotReady, "Show Fail - No ads to show");
    if (sandbox.IsFullScreenAdShowing())
        return IronSourceError(kAlreadyShowing, "Show Fail - An ad is already showing");
    return std::nullopt;
}

}  // namespace

std::string IronSourceError::ToString() const {
    return fmt::format("{} : {}", m_code, m_description);
}

IronSourceBannerSize& IronSourceBannerSize::BANNER() {
    // Built on the first call and handed out by mutable reference, so SetAdaptive(true, 400) on it
    // makes later callers read a width of 400 instead of 320.
    static IronSourceBannerSize banner(320, 50, "BANNER");
    return banner;
}

IronSourceAgent& IronSource::Agent() {
    return Sandbox::Current().levelplay();
}

SandboxIronSourceAgent::SandboxIronSourceAgent(Sandbox& sandbox) : m_sandbox(sandbox) {}

SandboxIronSourceAgent::~SandboxIronSourceAgent() = default;

void SandboxIronSourceAgent::setMetaData(const std::string& key, const std::string& value) {
    // Appends even when the key exists, so the full call history stays readable through
    // metaDataCalls.
    m_metaData.emplace_back(key, value);
}

std::string SandboxIronSourceAgent::metaData(const std::string& key) const {
    // Searches from the newest entry back: after "a"="1" and then "a"="2", the result is "2".
    for (auto at = m_metaData.rbegin(); at != m_metaData.rend(); ++at)
        if (at->first == key) return at->second;
    return {};
}

void SandboxIronSourceAgent::validateIntegration() {
    m_validated = true;
    engine::Log::Info("LevelPlay sandbox: integration valid, every network is a sandbox one");
}

void SandboxIronSourceAgent::init(const std::string& appKey) {
    if (m_initStarted) return;
    // An empty key returns before m_initStarted is set, so a later call with a proper key can
    // still start the client.
    if (appKey.empty()) {
        engine::Log::Error("LevelPlay sandbox: init without an application key");
        return;
    }
    m_initStarted = true;
    m_sandbox.Post(m_sandbox.config().levelplay.initLatency, [this] {
        // Set before the event is raised, so a handler may already call launchTestSuite.
        m_initialized = true;
        events.onSdkInitializationCompletedEvent.Raise();
        LoadRewarded();
    });
}

void SandboxIronSourceAgent::launchTestSuite() {
    if (!m_initialized) {
        engine::Log::Warning("LevelPlay sandbox: the test suite needs a started client");
        return;
    }
    m_testSuiteLaunched = true;
    // The two zeros are the close delay and the rewarded seconds. The callbacks stay empty, so
    // closing the suite raises no ad event.
    FullScreenOverlay::Options options{"Mediation test suite", "Every network: sandbox, ready",
                                       0.0f, 0.0f};
    m_sandbox.Track(FullScreenOverlay::Open(std::move(options), {}, m_sandbox.now()));
}

IronSourceAdInfo SandboxIronSourceAgent::AdInfo(const std::string& adUnit) const {
    const LevelPlaySandbox& config = m_sandbox.config().levelplay;
    // The auction counter is shared by the formats, so the id is that of the latest fill at the
    // time of the call. With m_auction at 1 this gives "sandbox-auction-1" and the price string
    // "000000009e3779b1"; precision keeps its default.
    return {fmt::format("sandbox-auction-{}", m_auction),
            adUnit,
            config.adNetwork,
            "Sandbox",
            config.country,
            fmt::format("{:016x}", m_auction * 2654435761u),
            config.revenue};
}

void SandboxIronSourceAgent::Impression(const IronSourceAdInfo& info) {
    events.onImpressionDataReadyEvent.Raise(
        {info.auctionId, info.adUnit, info.adNetwork, info.instanceName, info.country,
         m_sandbox.config().levelplay.placementName, info.revenue, info.precision});
}

std::optional<IronSourceError> SandboxIronSourceAgent::LoadError(const FormatSandbox& format) {
    // A forced failure returns before RollFill is asked. The counter moves only on a fill, so
    // failed loads use up no auction number.
    if (format.failLoad) return IronSourceError(format.loadErrorCode, format.loadErrorMessage);
    if (!m_sandbox.RollFill(format)) return IronSourceError(kNoFill, "No ads to show");
    ++m_auction;
    return std::nullopt;
}

// --- rewarded video: loads by itself once started, again after each show or miss -------------

void SandboxIronSourceAgent::LoadRewarded() {
    // Keeps a single load in flight, however many reload timers end up here.
    if (m_rewardedLoading) return;
    m_rewardedLoading = true;
    m_sandbox.Post(m_sandbox.config().levelplay.rewarded.latency, [this] { AnswerRewarded(); });
}

void SandboxIronSourceAgent::AnswerRewarded() {
    // Cleared first, because the reload posted below would otherwise be stopped by the guard in
    // LoadRewarded.
    m_rewardedLoading = false;
    const LevelPlaySandbox& config = m_sandbox.config().levelplay;
    // Only the fact of the miss matters here, as rewarded videos have no load-failed event. The
    // next answer comes after rewardedReload plus the load latency.
    if (LoadError(config.rewarded)) {
        SetRewardedAvailable(false);
        m_sandbox.Post(config.rewardedReload, [this] { LoadRewarded(); });
        return;
    }
    SetRewardedAvailable(true);
}

// The client reports availability only when it changes.
void SandboxIronSourceAgent::SetRewardedAvailable(bool available) {
    // The optional starts empty and an empty one equals neither true nor false, so the first
    // answer is reported even if it is a miss; a second miss in a row is silent.
    if (m_rewardedAvailable == available) return;
    m_rewardedAvailable = available;
    if (available)
        rewardedVideoEvents.onAdAvailableEvent.Raise(AdInfo("rewarded_video"));
    else
        rewardedVideoEvents.onAdUnavailableEvent.Raise();
}

void SandboxIronSourceAgent::showRewardedVideo() {
    if (auto error = ShowError(m_sandbox, m_sandbox.config().levelplay.rewarded,
                               isRewardedVideoAvailable())) {
        // Posted with no delay instead of raised inside the call. The error is copied into the
        // action because the local one is gone by then.
        m_sandbox.Post(0.0, [this, error = *error] {
            rewardedVideoEvents.onAdShowFailedEvent.Raise(error, AdInfo("rewarded_video"));
        });
        return;
    }
    OpenFullScreen("rewarded_video", "Rewarded test ad", true);
}

// --- interstitial ---------------------------------------------------------------------------

// Every load answers, even one made while an ad is ready (it reports that ad again), as a
// caller waits for the answer before it loads again.
void SandboxIronSourceAgent::loadInterstitial() {
    // A call made while a load is pending starts nothing and shares the pending answer.
    if (m_interstitialLoading) return;
    m_interstitialLoading = true;
    m_sandbox.Post(m_sandbox.config().levelplay.interstitial.latency,
                   [this] { AnswerInterstitial(); });
}

void SandboxIronSourceAgent::AnswerInterstitial() {
    // Cleared before either event is raised, so a handler can call loadInterstitial again straight
    // away.
    m_interstitialLoading = false;
    // With an ad still ready, LoadError is skipped: no fill is rolled, no auction number is used
    // and the load cannot fail.
    if (!m_interstitialReady) {
        if (auto error = LoadError(m_sandbox.config().levelplay.interstitial))
            return interstitialEvents.onAdLoadFailedEvent.Raise(*error);
    }
    m_interstitialReady = true;
    interstitialEvents.onAdReadyEvent.Raise(AdInfo("interstitial"));
}

void SandboxIronSourceAgent::showInterstitial() {
    if (auto error =
            ShowError(m_sandbox, m_sandbox.config().levelplay.interstitial, m_interstitialReady)) {
        m_sandbox.Post(0.0, [this, error = *error] {
            interstitialEvents.onAdShowFailedEvent.Raise(error, AdInfo("interstitial"));
        });
        return;
    }
    // The ad is used up before the overlay opens, and nothing reloads it; the caller has to load
    // the next one. On the error path above the flag is untouched, so a ready ad stays ready.
    m_interstitialReady = false;
    OpenFullScreen("interstitial", "Interstitial test ad", false);
}

void SandboxIronSourceAgent::OpenFullScreen(const std::string& adUnit, const std::string& title,
                                            bool rewarded) {
    const LevelPlaySandbox& config = m_sandbox.config().levelplay;
    // Taken once and copied into the callbacks, so the events of this show keep one auction id
    // even if another format fills meanwhile.
    IronSourceAdInfo info = AdInfo(adUnit);
    FullScreenOverlay::Options options{title, fmt::format("Network {}", config.adNetwork),
                                       config.closeDelay, rewarded ? config.rewardedSeconds : 0.0f};
    FullScreenOverlay::Callbacks callbacks;
    IronSourcePlacement placement{config.placementName, config.rewardName, config.rewardAmount};
    if (rewarded) {
        callbacks.clicked = [this, placement, info] {
            m_sandbox.Post(
                0.0, [=, this] { rewardedVideoEvents.onAdClickedEvent.Raise(placement, info); });
        };
        callbacks.completed = [this, placement, info] {
            m_sandbox.Post(
                0.0, [=, this] { rewardedVideoEvents.onAdRewardedEvent.Raise(placement, info); });
        };
        callbacks.closed = [this, info] {
            m_sandbox.Post(0.0, [=, this] {
                rewardedVideoEvents.onAdClosedEvent.Raise(info);
                // The reload wait starts only after the closed handlers have run, and LoadRewarded
                // then adds its own latency.
                m_sandbox.Post(m_sandbox.config().levelplay.rewardedReload,
                               [this] { LoadRewarded(); });
            });
        };
    } else {
        callbacks.clicked = [this, info] {
            m_sandbox.Post(0.0, [=, this] { interstitialEvents.onAdClickedEvent.Raise(info); });
        };
        callbacks.closed = [this, info] {
            m_sandbox.Post(0.0, [=, this] { interstitialEvents.onAdClosedEvent.Raise(info); });
        };
    }
    m_sandbox.Track(
        FullScreenOverlay::Open(std::move(options), std::move(callbacks), m_sandbox.now()));
    // Opening is reported after the overlay exists. Rewarded order is opened, unavailable,
    // impression; interstitial order is opened, show succeeded, impression. Rewarded availability
    // therefore drops here, not in showRewardedVideo.
    m_sandbox.Post(0.0, [this, info, rewarded] {
        if (rewarded) {
            rewardedVideoEvents.onAdOpenedEvent.Raise(info);
            SetRewardedAvailable(false);
        } else {
            interstitialEvents.onAdOpenedEvent.Raise(info);
            interstitialEvents.onAdShowSucceededEvent.Raise(info);
        }
        Impression(info);
    });
}

// --- banner ---------------------------------------------------------------------------------

void SandboxIronSourceAgent::loadBanner(const IronSourceBannerSize& size,
                                        IronSourceBannerPosition position) {
    // One banner at a time: a further request is ignored until destroyBanner is called. After a
    // failed load m_banner is still empty, so a retry goes through.
    if (m_bannerLoading || m_banner) return;
    m_bannerLoading = true;
    // Read now, since the size is a reference, possibly to the shared BANNER object, and may
    // change before the answer.
    int width = size.width();
    int height = size.height();
    m_sandbox.Post(m_sandbox.config().levelplay.banner.latency,
                   [this, load = m_bannerLoad, width, height, position] {
                       AnswerBanner(load, width, height, position);
                   });
}

// A loaded banner is displayed at once, as the client does.
void SandboxIronSourceAgent::AnswerBanner(uint64_t load, int width, int height,
                                          IronSourceBannerPosition position) {
    // Say a load left with number 0, then destroyBanner raised the counter to 1 and a new load
    // started. The old answer sees 0 against 1 and leaves without clearing m_bannerLoading, which
    // now belongs to the new load.
    if (load != m_bannerLoad) return;
    m_bannerLoading = false;
    if (auto error = LoadError(m_sandbox.config().levelplay.banner))
        return bannerEvents.onAdLoadFailedEvent.Raise(*error);
    IronSourceAdInfo info = AdInfo("banner");
    BannerOverlay::Options options{
        "Sandbox/Banner",
        "SandboxLevelPlayBanner",
        fmt::format("Test Ad {} x {}", width, height),
        width,
        height,
        position == IronSourceBannerPosition::TOP ? ScreenCorner::Top : ScreenCorner::Bottom};
    m_banner = BannerOverlay::Open(std::move(options), [this, info] {
        bannerEvents.onAdClickedEvent.Raise(info);
        bannerEvents.onAdScreenPresentedEvent.Raise(info);
    });
    // Shown before the loaded event, so a handler that calls hideBanner has the last word.
    m_banner->SetVisible(true);
    bannerEvents.onAdLoadedEvent.Raise(info);
    Impression(info);
}

void SandboxIronSourceAgent::displayBanner() {
    if (m_banner) m_banner->SetVisible(true);
}

void SandboxIronSourceAgent::hideBanner() {
    // Does nothing while a load is pending, so the banner still appears when that load is
    // answered.
    if (m_banner) m_banner->SetVisible(false);
}

void SandboxIronSourceAgent::destroyBanner() {
    m_banner.reset();
    // Lets loadBanner start a new load at once, without waiting for the dropped one to answer.
    m_bannerLoading = false;
    ++m_bannerLoad;
}

}  // namespace sdk::levelplay
