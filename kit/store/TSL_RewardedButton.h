#pragma once

#include "core/SharedEnums.h"
#include "engine/core/Component.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "kit/store/CurrencyData.h"

namespace tessel {

// A button that pays `Reward` for watching a rewarded video of `Placement` (the store's FREE
// COINS). Its click is bound to ShowRewardedVideo; the reward is credited to the progress record
// (which saves it) only when the video this button asked for pays, once per show, and `OnRewarded`
// runs after, so a panel can refresh its balance. A video closed early, or one shown for
// another caller, pays nothing here.
class TSL_RewardedButton : public engine::Component {
public:
    static constexpr const char* kNoVideoToast = "No video available right now, try again soon";

    quillon::shared::PlacementNames Placement = quillon::shared::PlacementNames::FreeCoins;
    CurrencyData Reward;
    engine::EventList OnRewarded;

    // Shows the placement's rewarded video, or a toast when none is ready.
    void ShowRewardedVideo();
    bool isWaitingForReward() const { return m_waitingForReward; }

    static void Reflect(engine::TypeBuilder<TSL_RewardedButton>& type);

protected:
    void Awake() override;

private:
    void Credit();

    bool m_waitingForReward = false;
    engine::ScopedConnection m_completed;
    engine::ScopedConnection m_skipped;
};

}  // namespace tessel
