/*
 * Simulates the mobile-ads client on top of the sandbox's overlays and its config. A load is
 * posted with the format's latency, then fails or yields an ad object; showing that object opens
 * an overlay whose events come back as signals on the ad. Results and full-screen events go
 * through Sandbox::Post, so callers get them after their call has returned. Posted steps and
 * overlay callbacks hold ads and views weakly, so the game's shared pointer decides how long they
 * live. The static entry points at the end forward to the current sandbox's client.
 */
#include "sdk/gma/SandboxMobileAds.h"

#include <fmt/format.h>

#include "sdk/gma/AppOpenAd.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/InterstitialAd.h"
#include "sdk/gma/RewardedAd.h"
#include "sdk/sandbox/BannerOverlay.h"
#include "sdk/sandbox/FullScreenOverlay.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk::gma {
namespace {

constexpr const char* kAdapter = "com.google.ads.mediation.sandbox.SandboxAdapter";
// A load error code; the three below are show errors, a separate numbering, which is why 3 appears
// twice.
constexpr int kNoFill = 3;
constexpr int kAdReused = 1;
constexpr int kAdNotReady = 2;
constexpr int kAppNotForeground = 3;

std::string ResponseIdFor(uint64_t serial) {
    return fmt::format("sandbox-{:08x}", serial);
}

// Full-screen ads and banner loads draw from this one counter, so their response ids do not repeat
// within a run; the first is "sandbox-00000001". It is not synchronised and expects calls from one
// thread.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

// One loaded full-screen ad of format `Base`, shown as the sandbox's full-screen overlay.
template <typename Base>
class SandboxFullScreenAd : public Base,
                            public std::enable_shared_from_this<SandboxFullScreenAd<Base>> {
public:
    // Instances must be owned by a shared_ptr, as Open calls shared_from_this. The load time is
    // taken here, so the expiry runs from the load's answer and not from its request.
    SandboxFullScreenAd(Sandbox& sandbox, FormatSandbox MobileAdsSandbox::*format,
                        std::string title, std::string adUnitId)
        : m_sandbox(sandbox),
          m_format(format),
          m_title(std::move(title)),
          m_adUnitId(std::move(adUnitId)),
          m_loadedAt(sandbox.now()),
          m_response(ResponseIdFor(NextSerial()), kAdapter) {}

    // True does not promise a successful show: ShowError also looks at the configured failure and
    // at other ads on screen.
    bool CanShowAd() const override { return !m_shown && !m_destroyed && !expired(); }
    // Marks the ad as unusable; an overlay already open is not closed by this.
    void Destroy() override { m_destroyed = true; }
    ResponseInfo GetResponseInfo() const override { return m_response; }

protected:
    const MobileAdsSandbox& config() const { return m_sandbox.config().gma; }

    // Shows the overlay, or fails the show on a later frame as the service would.
    void Open(std::function<void(Reward)> reward) {
        if (std::optional<AdError> error = ShowError()) {
            // The error is copied into the step, since the local one is gone when the step runs.
            Later([error = *error](SandboxFullScreenAd& ad) {
                ad.OnAdFullScreenContentFailed.Raise(error);
            });
            return;
        }
        // Set before the overlay opens and not reset, so a further Show fails with kAdReused.
        m_shown = true;
        const MobileAdsSandbox& config = m_sandbox.config().gma;
        // An empty `reward` marks a format without one and gives zero reward seconds.
        FullScreenOverlay::Options options{m_title, fmt::format("Ad unit {}", m_adUnitId),
                                           config.closeDelay,
                                           reward ? config.rewardedSeconds : 0.0f};
        // Read now, so a config change while the ad is open does not alter the reward paid out.
        Reward item{config.rewardAmount, config.rewardType};
        // The overlay may outlive this ad: its callbacks hold the ad weakly.
        std::weak_ptr<SandboxFullScreenAd> weak = this->shared_from_this();
        // The callbacks get the sandbox directly because they cannot reach it through an ad that
        // may be gone.
        Sandbox* sandbox = &m_sandbox;
        FullScreenOverlay::Callbacks callbacks;
        callbacks.clicked = [sandbox, weak] {
            Later(*sandbox, weak, [](auto& ad) { ad.OnAdClicked.Raise(); });
        };
        if (reward)
            callbacks.completed = [sandbox, weak, reward, item] {
                // The step does not use the ad, but Later still drops it when the ad is gone: the
                // owner must keep the ad until the reward has arrived.
                Later(*sandbox, weak, [reward, item](auto&) { reward(item); });
            };
        callbacks.closed = [sandbox, weak] {
            Later(*sandbox, weak, [](auto& ad) { ad.OnAdFullScreenContentClosed.Raise(); });
        };
        m_sandbox.Track(
            FullScreenOverlay::Open(std::move(options), std::move(callbacks), m_sandbox.now()));
        AdValue paid{AdValue::PrecisionType::Estimated, config.paidValueMicros,
                     config.currencyCode};
        // The three signals are raised in this order within one step, after Show has returned.
        Later([paid](auto& ad) {
            ad.OnAdFullScreenContentOpened.Raise();
            ad.OnAdImpressionRecorded.Raise();
            ad.OnAdPaid.Raise(paid);
        });
    }

private:
    bool expired() const {
        // The limit itself counts as expired: with an expiry of 100, an ad loaded at 20 can be
        // shown until just before 120. The expiry is read afresh, so a config change affects ads
        // already loaded.
        return m_sandbox.now() - m_loadedAt >= (m_sandbox.config().gma.*m_format).expiry;
    }

    // The first match is reported, so the order matters: an ad that was shown and then destroyed
    // gives kAdReused, not kAdNotReady. The ad's own state comes before the configured failure.
    std::optional<AdError> ShowError() const {
        const FormatSandbox& format = m_sandbox.config().gma.*m_format;
        if (m_shown) return AdError(kAdReused, "The ad has already been shown.");
        if (m_destroyed || expired()) return AdError(kAdNotReady, "The ad is not ready.");
        if (format.failShow) return AdError(format.showErrorCode, format.showErrorMessage);
        // Another ad in front: the app is not in the foreground.
        if (m_sandbox.IsFullScreenAdShowing())
            return AdError(kAppNotForeground,
                           "The ad can not be shown when app is not in foreground.");
        return std::nullopt;
    }

    // The shared pointer becomes a weak one in the call, so a queued step does not keep the ad
    // alive.
    template <typename Step>
    void Later(Step step) {
        Later(m_sandbox, this->shared_from_this(), std::move(step));
    }
    // Runs `step` on the ad on a later frame, unless the ad is gone by then.
    template <typename Step>
    static void Later(Sandbox& sandbox, std::weak_ptr<SandboxFullScreenAd> weak, Step step) {
        sandbox.Post(0.0, [weak, step] {
            // The locked pointer holds the ad for the whole step, even if a handler releases the
            // owner's last reference.
            if (auto ad = weak.lock()) step(*ad);
        });
    }

    Sandbox& m_sandbox;
    // Selects this ad's format within the config; as a member pointer it reads the current values
    // at each use.
    FormatSandbox MobileAdsSandbox::*m_format;
    std::string m_title;
    std::string m_adUnitId;
    double m_loadedAt;
    ResponseInfo m_response;
    bool m_shown = false;
    bool m_destroyed = false;
};

class SandboxAppOpenAd : public SandboxFullScreenAd<AppOpenAd> {
public:
    using SandboxFullScreenAd::SandboxFullScreenAd;
    // The empty function tells Open that there is no reward, so no completed callback is set.
    void Show() override { Open({}); }
};

class SandboxInterstitialAd : public SandboxFullScreenAd<InterstitialAd> {
public:
    using SandboxFullScreenAd::SandboxFullScreenAd;
    void Show() override { Open({}); }
};

class SandboxRewardedAd : public SandboxFullScreenAd<RewardedAd> {
public:
    using SandboxFullScreenAd::SandboxFullScreenAd;
    void Show(std::function<void(Reward)> userEarnedReward) override {
        // A show without a callback still counts down; its reward goes nowhere.
        Open(userEarnedReward ? std::move(userEarnedReward) : [](Reward) {});
    }
    // Reads the current config, whereas the reward handed out is the one Open captured at the
    // show.
    Reward GetRewardItem() const override { return {config().rewardAmount, config().rewardType}; }
};

// A banner or rectangle view: on screen once an ad has loaded into it, unless hidden.
class SandboxBannerView : public BannerView,
                          public std::enable_shared_from_this<SandboxBannerView> {
public:
    // Exactly 300 x 250 selects the rectangle's settings and overlay. An adaptive banner of width
    // 300 has height 50 and stays a banner.
    SandboxBannerView(Sandbox& sandbox, std::string adUnitId, AdSize size, AdPosition position)
        : m_sandbox(sandbox),
          m_adUnitId(std::move(adUnitId)),
          m_size(size),
          m_position(position),
          m_isRectangle(size.width == 300 && size.height == 250) {}

    void LoadAd(const AdRequest&) override {
        if (m_destroyed) return;
        std::weak_ptr<SandboxBannerView> weak = shared_from_this();
        m_sandbox.Post(format().latency, [weak] {
            // Checked again because the view can be destroyed, or released, while the load is
            // waiting.
            if (auto view = weak.lock(); view && !view->m_destroyed) view->Answer();
        });
    }
    void Show() override {
        // Remembered even without an overlay, so a Hide or Show made before the load finishes is
        // applied in Answer.
        m_hidden = false;
        if (m_overlay) m_overlay->SetVisible(true);
    }
    void Hide() override {
        m_hidden = true;
        if (m_overlay) m_overlay->SetVisible(false);
    }
    void Destroy() override {
        // The flag stops a pending load from creating a new overlay after this one is released.
        m_destroyed = true;
        m_overlay.reset();
    }
    ResponseInfo GetResponseInfo() const override { return m_response; }
    AdSize GetAdSize() const override { return m_size; }

private:
    const FormatSandbox& format() const {
        return m_isRectangle ? m_sandbox.config().gma.mrec : m_sandbox.config().gma.banner;
    }

    // Finishes a load. A failed one returns before touching the overlay or the response, so those
    // of an earlier successful load stay.
    void Answer() {
        const FormatSandbox& config = format();
        if (config.failLoad)
            return OnBannerAdLoadFailed.Raise(
                LoadAdError(config.loadErrorCode, config.loadErrorMessage));
        if (!m_sandbox.RollFill(config))
            return OnBannerAdLoadFailed.Raise(LoadAdError(kNoFill, "No fill."));
        m_response = ResponseInfo(ResponseIdFor(NextSerial()), kAdapter);
        // A repeated load reuses the overlay and gets a new response id.
        if (!m_overlay) m_overlay = MakeOverlay();
        m_overlay->SetVisible(!m_hidden);
        // The response and the overlay are set by now, so a handler can query the view. LoadAd's
        // locked pointer keeps the view alive through all three signals.
        OnBannerAdLoaded.Raise();
        OnAdImpressionRecorded.Raise();
        const MobileAdsSandbox& gma = m_sandbox.config().gma;
        OnAdPaid.Raise({AdValue::PrecisionType::Estimated, gma.paidValueMicros, gma.currencyCode});
    }

    std::shared_ptr<BannerOverlay> MakeOverlay() {
        BannerOverlay::Options options{m_isRectangle ? "Sandbox/Mrec" : "Sandbox/Banner",
                                       m_isRectangle ? "SandboxMrec" : "SandboxBanner",
                                       fmt::format("Test Ad {} x {}", m_size.width, m_size.height),
                                       m_size.width,
                                       m_size.height,
                                       static_cast<ScreenCorner>(m_position)};
        // The view owns the overlay, so a strong pointer in the overlay's callback would keep both
        // alive in a cycle.
        std::weak_ptr<SandboxBannerView> weak = shared_from_this();
        return BannerOverlay::Open(std::move(options), [weak] {
            if (auto view = weak.lock()) view->OnAdClicked.Raise();
        });
    }

    Sandbox& m_sandbox;
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    bool m_isRectangle;
    ResponseInfo m_response;
    std::shared_ptr<BannerOverlay> m_overlay;
    bool m_hidden = false;
    bool m_destroyed = false;
};

// Compares member pointers; a format other than the two tested gets the interstitial title.
const char* TitleOf(FormatSandbox MobileAdsSandbox::*format) {
    if (format == &MobileAdsSandbox::appOpen) return "App open test ad";
    if (format == &MobileAdsSandbox::rewarded) return "Rewarded test ad";
    return "Interstitial test ad";
}

}  // namespace

void SandboxMobileAds::Initialize(std::function<void(const InitializationStatus&)> completed) {
    const MobileAdsSandbox& config = m_sandbox.config().gma;
    std::map<std::string, AdapterStatus> statuses;
    // The config holds seconds and the status milliseconds: 0.5 becomes 500.
    int latency = static_cast<int>(config.initLatency * 1000.0f);
    for (const std::string& adapter : config.adapters)
        statuses[adapter] = {AdapterState::Ready, "Sandbox adapter ready.", latency};
    // The statuses are copied into the step, so they show the config as it was at the call. An
    // empty `completed` is allowed.
    m_sandbox.Post(config.initLatency, [completed = std::move(completed), statuses] {
        if (completed) completed(InitializationStatus(statuses));
    });
}

void SandboxMobileAds::ExecuteInUpdate(std::function<void()> action) {
    m_sandbox.Post(0.0, std::move(action));
}

// `Ad` is the interface the callback receives and `Impl` the class created for it. `done` must not
// be empty, as it is called without a check.
template <typename Ad, typename Impl>
void SandboxMobileAds::Load(
    const std::string& adUnitId, FormatSandbox MobileAdsSandbox::*format,
    std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> done) {
    Sandbox* sandbox = &m_sandbox;
    m_sandbox.Post((m_sandbox.config().gma.*format).latency, [sandbox, format, adUnitId, done] {
        // The latency was read at the request, but the outcome is read here, so a config change
        // during the wait decides the result. A configured failure comes first and skips the fill
        // roll.
        const FormatSandbox& config = sandbox->config().gma.*format;
        if (config.failLoad)
            return done(nullptr, LoadAdError(config.loadErrorCode, config.loadErrorMessage));
        if (!sandbox->RollFill(config)) return done(nullptr, LoadAdError(kNoFill, "No fill."));
        // make_shared is required, since the ad later calls shared_from_this.
        done(std::make_shared<Impl>(*sandbox, format, TitleOf(format), adUnitId), std::nullopt);
    });
}

void SandboxMobileAds::LoadAppOpenAd(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)> done) {
    Load<AppOpenAd, SandboxAppOpenAd>(adUnitId, &MobileAdsSandbox::appOpen, std::move(done));
}

void SandboxMobileAds::LoadInterstitialAd(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)> done) {
    Load<InterstitialAd, SandboxInterstitialAd>(adUnitId, &MobileAdsSandbox::interstitial,
                                                std::move(done));
}

void SandboxMobileAds::LoadRewardedAd(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)> done) {
    Load<RewardedAd, SandboxRewardedAd>(adUnitId, &MobileAdsSandbox::rewarded, std::move(done));
}

std::shared_ptr<BannerView> SandboxMobileAds::CreateBannerView(const std::string& adUnitId,
                                                               AdSize size, AdPosition position) {
    // No reference is kept here: once the caller drops the view, its pending loads do nothing.
    return std::make_shared<SandboxBannerView>(m_sandbox, adUnitId, size, position);
}

// The static entry points reach the sandbox; a device build links its own client instead.
MobileAdsClient& MobileAds::Client() {
    return Sandbox::Current().gma();
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    MobileAds::Client().LoadAppOpenAd(adUnitId, request, std::move(callback));
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) {
    MobileAds::Client().LoadInterstitialAd(adUnitId, request, std::move(callback));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) {
    MobileAds::Client().LoadRewardedAd(adUnitId, request, std::move(callback));
}

// The new view has no ad yet; LoadAd must be called before anything can appear.
std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
    return MobileAds::Client().CreateBannerView(adUnitId, size, position);
}

}  // namespace sdk::gma
