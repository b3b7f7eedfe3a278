#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/gma/FullScreenAd.h"

namespace sdk::gma {

// An app-open ad: shown over the game when it starts or comes back to the foreground.
class AppOpenAd : public FullScreenAd {
public:
    // Called once on the main thread with the ad, or with no ad and the error.
    using LoadCallback =
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // Opens the ad; a show that cannot happen raises OnAdFullScreenContentFailed.
    virtual void Show() = 0;
};

}  // namespace sdk::gma
