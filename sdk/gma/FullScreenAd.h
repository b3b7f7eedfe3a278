#pragma once

#include "engine/signal/Signal.h"
#include "sdk/gma/AdTypes.h"

namespace sdk::gma {

// What app-open, interstitial and rewarded ads share: the per-ad callbacks, raised on the main
// thread, and whether the ad can still be shown. A shown ad cannot be shown again; the owner
// loads a new one and destroys this.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    engine::Signal<AdValue> OnAdPaid;
    engine::Signal<> OnAdImpressionRecorded;
    engine::Signal<> OnAdClicked;
    engine::Signal<> OnAdFullScreenContentOpened;
    engine::Signal<> OnAdFullScreenContentClosed;
    engine::Signal<AdError> OnAdFullScreenContentFailed;

    // Loaded, not yet shown, not expired and not destroyed.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

}  // namespace sdk::gma
