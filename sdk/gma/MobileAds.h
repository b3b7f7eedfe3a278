#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/gma/AdTypes.h"

namespace sdk::gma {

class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;

// What the mobile-ads client does behind its static calls: the sandbox implements it here, a
// device port with the vendor's library.
class MobileAdsClient {
public:
    virtual ~MobileAdsClient() = default;

    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void RaiseAdEventsOnMainThread(bool raise) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual const RequestConfiguration& GetRequestConfiguration() const = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> completed) = 0;
    virtual void ExecuteInUpdate(std::function<void()> action) = 0;

    virtual void LoadAppOpenAd(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)> done) = 0;
    virtual void LoadInterstitialAd(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)> done) = 0;
    virtual void LoadRewardedAd(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)> done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

// The client's entry points. Every callback arrives on the main thread, on a later frame.
class MobileAds {
public:
    static MobileAdsClient& Client();

    static void SetiOSAppPauseOnBackground(bool pause) {
        Client().SetiOSAppPauseOnBackground(pause);
    }
    // Ad events on the engine's main thread rather than the client's own.
    static void RaiseAdEventsOnMainThread(bool raise) { Client().RaiseAdEventsOnMainThread(raise); }
    static void SetRequestConfiguration(const RequestConfiguration& configuration) {
        Client().SetRequestConfiguration(configuration);
    }
    static const RequestConfiguration& GetRequestConfiguration() {
        return Client().GetRequestConfiguration();
    }
    static void Initialize(std::function<void(const InitializationStatus&)> completed) {
        Client().Initialize(std::move(completed));
    }
};

// Queues an action for the next frame's update on the main thread.
class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action) {
        MobileAds::Client().ExecuteInUpdate(std::move(action));
    }
};

}  // namespace sdk::gma
