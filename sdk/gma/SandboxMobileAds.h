#pragma once

#include "sdk/gma/MobileAds.h"

namespace sdk {
class Sandbox;
struct FormatSandbox;
struct MobileAdsSandbox;
}  // namespace sdk

namespace sdk::gma {

// The mobile-ads client of the sandbox: loads fill or fail after the configured latency, loaded
// ads expire, shown ads are overlays (a full-screen test ad, a banner strip, a 300 × 250
// rectangle) whose callbacks come in the order the service gives them.
class SandboxMobileAds : public MobileAdsClient {
public:
    explicit SandboxMobileAds(Sandbox& sandbox) : m_sandbox(sandbox) {}

    void SetiOSAppPauseOnBackground(bool pause) override { m_pauseOnBackground = pause; }
    void RaiseAdEventsOnMainThread(bool raise) override { m_eventsOnMainThread = raise; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override {
        m_configuration = configuration;
    }
    const RequestConfiguration& GetRequestConfiguration() const override { return m_configuration; }
    void Initialize(std::function<void(const InitializationStatus&)> completed) override;
    void ExecuteInUpdate(std::function<void()> action) override;

    void LoadAppOpenAd(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)> done) override;
    void LoadInterstitialAd(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)> done)
        override;
    void LoadRewardedAd(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)> done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;

    bool pauseOnBackground() const { return m_pauseOnBackground; }
    bool eventsOnMainThread() const { return m_eventsOnMainThread; }

private:
    template <typename Ad, typename Impl>
    void Load(const std::string& adUnitId, FormatSandbox MobileAdsSandbox::*format,
              std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> done);

    Sandbox& m_sandbox;
    RequestConfiguration m_configuration;
    bool m_pauseOnBackground = false;
    bool m_eventsOnMainThread = false;
};

}  // namespace sdk::gma
