#pragma once

#include <string>

#include "sdk/levelplay/IronSourceEvents.h"

namespace sdk::levelplay {

// The mediation-network client's agent: consent and meta-data before start, start-up, banners,
// interstitials and rewarded videos (which load by themselves once started), the test suite.
// The sandbox implements it; a device port wraps the vendor's library.
class IronSourceAgent {
public:
    virtual ~IronSourceAgent() = default;

    IronSourceEvents events;
    IronSourceBannerEvents bannerEvents;
    IronSourceInterstitialEvents interstitialEvents;
    IronSourceRewardedVideoEvents rewardedVideoEvents;

    virtual void setConsent(bool consent) = 0;
    virtual void setMetaData(const std::string& key, const std::string& value) = 0;
    virtual void shouldTrackNetworkState(bool track) = 0;
    virtual void validateIntegration() = 0;
    virtual void init(const std::string& appKey) = 0;
    virtual void launchTestSuite() = 0;
    virtual void onApplicationPause(bool paused) = 0;

    virtual void loadBanner(const IronSourceBannerSize& size,
                            IronSourceBannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;
};

// The client's entry points: the agent of this run and its event lists.
class IronSource {
public:
    static IronSourceAgent& Agent();
};

}  // namespace sdk::levelplay
