#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "kit/RegisterTypes.h"
#include "kit/save/SaveData.h"
#include "kit/store/TSL_RewardedButton.h"
#include "tests/mediation/SwitchyardTestRun.h"

namespace tessel {
namespace {

using switchyard::Switchyard;
using switchyard::test::SwitchyardRun;

// A started mediation core on the sandbox, its first rewarded video loaded, and a FREE COINS
// button paying 100 coins into a fresh progress record.
struct RewardedButtonRun {
    RewardedButtonRun() : run({quillon::shared::Networks::ADMOB}) {
        RegisterTypes(run.runtime->types());
        run.disabledPlacements = {quillon::shared::PlacementNames::AppOpen};
        SaveData::CreateInstance();
        button = &run.runtime->CreateObject("FreeCoins").AddComponent<TSL_RewardedButton>();
        button->Reward = {CurrencyTypes::Coins, 100};
        button->OnRewarded.AddListener([this] { ++rewardedRuns; });
        run.StartInitialized();
    }
    bool UntilVideoReady() { return run.UntilLogged("ADMOB rewarded Ad Loaded !"); }
    int32_t coins() const { return SaveData::Instance()->Coins; }

    SwitchyardRun run;
    TSL_RewardedButton* button = nullptr;
    int rewardedRuns = 0;
};

// Watched to its reward the video pays once; closed early it pays nothing; and the outcome of a
// video some other caller showed never pays this button.
TEST(TSL_RewardedButton, PaysOnceForItsOwnVideoWatchedToTheReward) {
    struct Case {
        const char* name;
        bool watchToTheReward;
        int32_t coins;
    };
    for (const Case& c : {Case{"watched", true, 100}, Case{"closed early", false, 0}}) {
        SCOPED_TRACE(c.name);
        RewardedButtonRun test;
        ASSERT_TRUE(test.UntilVideoReady());

        test.button->ShowRewardedVideo();
        EXPECT_TRUE(test.button->isWaitingForReward());
        if (c.watchToTheReward) {
            ASSERT_TRUE(test.run.Until([&] { return !test.button->isWaitingForReward(); }));
        }
        ASSERT_TRUE(test.run.CloseFullScreenAd());
        test.run.Seconds(1.0);
        EXPECT_FALSE(test.button->isWaitingForReward());
        EXPECT_EQ(test.coins(), c.coins);
        EXPECT_EQ(test.rewardedRuns, c.coins > 0 ? 1 : 0);

        Switchyard::Events().OnRewardedVideoCompleteEvent.Raise();  // another caller's video
        EXPECT_EQ(test.coins(), c.coins);
        EXPECT_EQ(test.rewardedRuns, c.coins > 0 ? 1 : 0);
    }
}

TEST(TSL_RewardedButton, WithoutAReadyVideoWaitsForNothing) {
    RewardedButtonRun test;
    test.button->ShowRewardedVideo();
    EXPECT_FALSE(test.button->isWaitingForReward());
    EXPECT_FALSE(test.run.Showing("SandboxFullScreenAd"));
}

}  // namespace
}  // namespace tessel
