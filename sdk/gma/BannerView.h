#pragma once

#include <memory>
#include <string>

#include "engine/signal/Signal.h"
#include "sdk/gma/AdTypes.h"

namespace sdk::gma {

// A banner or medium-rectangle view at a screen position. It is on screen as soon as an ad has
// loaded into it; Hide and Show toggle it, Destroy removes it for good.
class BannerView {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                              AdPosition position);
    virtual ~BannerView() = default;

    engine::Signal<> OnBannerAdLoaded;
    engine::Signal<LoadAdError> OnBannerAdLoadFailed;
    engine::Signal<AdValue> OnAdPaid;
    engine::Signal<> OnAdImpressionRecorded;
    engine::Signal<> OnAdClicked;
    engine::Signal<> OnAdFullScreenContentOpened;
    engine::Signal<> OnAdFullScreenContentClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    virtual AdSize GetAdSize() const = 0;
};

}  // namespace sdk::gma
