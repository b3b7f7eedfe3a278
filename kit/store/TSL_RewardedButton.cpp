/*
 * Turns a tap into a rewarded video and a finished video into currency. ShowRewardedVideo raises
 * m_waitingForReward and asks AdsManager for the video. The two handlers connected in Awake
 * receive the outcome later: a skip lowers the flag, a completion leads to Credit, which pays into
 * the save record and then invokes OnRewarded.
 */
#include "kit/store/TSL_RewardedButton.h"

#include <fmt/format.h>

#include "core/EnumTable.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/KitLog.h"
#include "kit/notifications/NotificationSystem.h"
#include "kit/save/SaveData.h"
#include "kit/scenes/SceneNavigation.h"
#include "mediation/AdsManager.h"
#include "mediation/Switchyard.h"

namespace tessel {

void TSL_RewardedButton::Reflect(engine::TypeBuilder<TSL_RewardedButton>& type) {
    type.Name("TSL_RewardedButton")
        .Field("Placement", &TSL_RewardedButton::Placement)
        .Field("Reward", &TSL_RewardedButton::Reward)
        .Field("OnRewarded", &TSL_RewardedButton::OnRewarded)
        .Method("ShowRewardedVideo", &TSL_RewardedButton::ShowRewardedVideo);
}

// The core's outcomes carry no caller, so the button pays only while it waits for its own show.
void TSL_RewardedButton::Awake() {
    engine::Ref<TSL_RewardedButton> self(this);
    switchyard::SwitchyardEvents& events = switchyard::Switchyard::Events();
    // The handler goes through a Ref and tests it, so an event that finds no button behind it does
    // nothing.
    m_completed = engine::Connect(events.OnRewardedVideoCompleteEvent, [self] {
        if (TSL_RewardedButton* button = self.get()) button->Credit();
    });
    m_skipped = engine::Connect(events.OnRewardedVideoSkippedEvent, [self] {
        if (TSL_RewardedButton* button = self.get()) button->m_waitingForReward = false;
    });
}

void TSL_RewardedButton::ShowRewardedVideo() {
    SceneNavigation::PlayButtonSound();
    // While a video shows none is available, so a second tap cannot start another.
    if (!switchyard::AdsManager::IsRewardVideoAvailable()) {
        NotificationSystem::ShowToast(kNoVideoToast, NotificationType::Info,
                                      NotificationPosition::Bottom);
        return;
    }
    // Raised before the show call, so an outcome reported during that call already finds the flag
    // set.
    m_waitingForReward = true;
    switchyard::AdsManager::ShowRewardedVideo(quillon::shared::NameOf(Placement));
}

void TSL_RewardedButton::Credit() {
    if (!m_waitingForReward) return;
    // Lowered before paying, so a second completion event for the same show stops at the test
    // above. It is lowered even when no record is loaded: that reward is logged and not held for
    // later.
    m_waitingForReward = false;
    SaveData* record = SaveData::Instance();
    if (!record) {
        LogError("TSL_RewardedButton: no progress record loaded to credit the reward to");
        return;
    }
    Reward.AddTo(*record);
    LogInfo(fmt::format("Rewarded video paid {} {}", Reward.Amount,
                        CurrencyData::NameOf(Reward.Currency)));
    OnRewarded.Invoke();
}

}  // namespace tessel
