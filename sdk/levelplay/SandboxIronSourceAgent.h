#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/levelplay/IronSourceAgent.h"

namespace sdk {
class BannerOverlay;
class Sandbox;
struct FormatSandbox;
}  // namespace sdk

namespace sdk::levelplay {

// The mediation network of the sandbox: starts after the configured latency, then keeps a
// rewarded video loading by itself; banners and interstitials load on request; shows are
// overlays. What the caller set before start (consent, meta-data) is kept for tests to read.
class SandboxIronSourceAgent : public IronSourceAgent {
public:
    explicit SandboxIronSourceAgent(Sandbox& sandbox);
    ~SandboxIronSourceAgent() override;

    void setConsent(bool consent) override { m_consent = consent; }
    void setMetaData(const std::string& key, const std::string& value) override;
    void shouldTrackNetworkState(bool track) override { m_trackNetworkState = track; }
    void validateIntegration() override;
    void init(const std::string& appKey) override;
    void launchTestSuite() override;
    void onApplicationPause(bool paused) override { m_pauses.push_back(paused); }

    void loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void destroyBanner() override;

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return m_interstitialReady; }
    void showInterstitial() override;

    bool isRewardedVideoAvailable() const override { return m_rewardedAvailable.value_or(false); }
    void showRewardedVideo() override;

    // What the caller handed over, for tests.
    bool initialized() const { return m_initialized; }
    std::optional<bool> consent() const { return m_consent; }
    // The last value set for `key`; empty when never set.
    std::string metaData(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& metaDataCalls() const {
        return m_metaData;
    }
    bool trackNetworkState() const { return m_trackNetworkState; }
    bool integrationValidated() const { return m_validated; }
    bool testSuiteLaunched() const { return m_testSuiteLaunched; }
    const std::vector<bool>& pauses() const { return m_pauses; }

private:
    IronSourceAdInfo AdInfo(const std::string& adUnit) const;
    void Impression(const IronSourceAdInfo& info);
    void LoadRewarded();
    void AnswerRewarded();
    void SetRewardedAvailable(bool available);
    void AnswerInterstitial();
    void AnswerBanner(uint64_t load, int width, int height, IronSourceBannerPosition position);
    // The load error of `format` now, if it does not fill.
    std::optional<IronSourceError> LoadError(const FormatSandbox& format);
    void OpenFullScreen(const std::string& adUnit, const std::string& title, bool rewarded);

    Sandbox& m_sandbox;
    bool m_initStarted = false;
    bool m_initialized = false;
    std::optional<bool> m_consent;
    std::vector<std::pair<std::string, std::string>> m_metaData;
    bool m_trackNetworkState = false;
    bool m_validated = false;
    bool m_testSuiteLaunched = false;
    std::vector<bool> m_pauses;
    bool m_bannerLoading = false;
    uint64_t m_bannerLoad = 0;  // bumped by destroyBanner, so a load in flight is dropped
    std::shared_ptr<BannerOverlay> m_banner;
    bool m_interstitialLoading = false;
    bool m_interstitialReady = false;
    bool m_rewardedLoading = false;
    std::optional<bool> m_rewardedAvailable;
    uint64_t m_auction = 0;
};

}  // namespace sdk::levelplay
