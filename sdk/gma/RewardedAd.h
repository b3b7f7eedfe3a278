#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/gma/FullScreenAd.h"

namespace sdk::gma {

// A rewarded ad: the player watches it to the end to earn its reward.
class RewardedAd : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // Opens the ad; `userEarnedReward` runs at most once, when the player has watched it through.
    virtual void Show(std::function<void(Reward)> userEarnedReward) = 0;
    virtual Reward GetRewardItem() const = 0;
};

}  // namespace sdk::gma
