/*
 * Drives LevelManager over five bare level roots and checks which root stays active, which array
 * entries it takes and when the reward is paid. A test first arranges the save, the arrays or the
 * game mode and only then steps the runtime, because the manager makes its choice in that first
 * step. SaveData and GameManager are reached through their shared instances, so a value set there
 * is what the manager sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "game/LevelManager.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"

namespace game {
namespace {

using tessel::GameManager;
using tessel::SaveData;

// Five level roots with a spawn marker each, rewards 100 … 500 and enemy counts 2 … 10.
class LevelManagerTest : public ::testing::Test {
protected:
    // Also called by the tests that loop over cases, to get a fresh scene for each. The old
    // runtime is released before the next one starts, so two never exist at once.
    void SetUp() override {
        runtime.reset();
        runtime = folder.Start();
        SaveData::CreateInstance();
        holder = &runtime->CreateObject("LevelManager");
        levels = &holder->AddComponent<LevelManager>();
        for (int i = 1; i <= 5; ++i) {
            engine::Object& root = runtime->CreateObject("Level" + std::to_string(i));
            engine::Object& spawn = runtime->CreateObject("Spawn" + std::to_string(i));
            levels->levelsObjArray.emplace_back(&root);
            levels->playerSpawnPointsInEachLevel.emplace_back(&spawn);
            levels->numberOfNpcsInEachLevelArray.push_back(2 * i);
            levels->levelRewardArray.push_back(100 * i);
        }
    }
    // The level must be written before the step, which is when the manager picks its root and
    // reward.
    void StartAtLevel(int32_t level) {
        SaveData::Instance()->Level = level;
        runtime->Step();
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& root : levels->levelsObjArray) shown.push_back(root->activeSelf());
        return shown;
    }

    // Declared before the runtime so that it is destroyed after it.
    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* holder = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(LevelManagerTest, StartShowsOnlyTheSavedLevelAndTakesItsEntries) {
    struct Case {
        int32_t saved;
        int32_t played;
    };
    // Past the last level (the last one was won) the last is replayed; a damaged 0 plays the first.
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{5, 5}, Case{6, 5}, Case{40, 5}, Case{0, 1}}) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        SetUp();
        StartAtLevel(c.saved);
        std::vector<bool> expected(5, false);
        // Levels count from 1 and the arrays from 0: saved level 6 plays level 5, so index 4 is
        // shown with reward 500 and 10 enemies.
        expected[c.played - 1] = true;
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(levels->currentLevelReward, 100 * c.played);
        EXPECT_EQ(levels->CurrentSpawnPoint()->name(), "Spawn" + std::to_string(c.played));
        EXPECT_EQ(levels->CurrentNpcCount(), 2 * c.played);
        EXPECT_EQ(LevelManager::Instance(), levels);
    }
}

TEST_F(LevelManagerTest, ShortArraysGiveNoEntryInsteadOfReadingPastTheirEnd) {
    // Level 4 reads index 3, which lies past all three shortened arrays, while the five roots
    // still hold it.
    levels->levelRewardArray.resize(2);
    levels->numberOfNpcsInEachLevelArray.clear();
    levels->playerSpawnPointsInEachLevel.resize(1);
    engine::LogCapture log;
    StartAtLevel(4);
    EXPECT_EQ(levels->currentLevelReward, 0);
    EXPECT_TRUE(log.Contains("no levelRewardArray entry for level 4"));
    EXPECT_EQ(levels->CurrentNpcCount(), 0);
    EXPECT_EQ(levels->CurrentSpawnPoint(), nullptr);
    EXPECT_TRUE(levels->levelsObjArray[3]->activeSelf());
}

TEST_F(LevelManagerTest, SurvivalAndSandboxPlayShowNoNumberedLevelAndHaveNoLevelReward) {
    for (auto mode : {tessel::GameMode::SurvivalMode, tessel::GameMode::SandboxMode}) {
        SetUp();
        GameManager::Instance().CurrentGameMode = mode;
        StartAtLevel(2);
        EXPECT_EQ(Shown(), std::vector<bool>(5, false));
        EXPECT_EQ(levels->currentLevelReward, 0);
    }
}

// The result sequence raises the saved level when a level is won; whenever the designer's event
// pays, it is the reward the result screen shows, and only once.
TEST_F(LevelManagerTest, GiveRewardPaysTheShownRewardOnceAndSavesIt) {
    SaveData::Instance()->Coins = 40;
    StartAtLevel(2);
    // Reading the reward afresh from here would pay 300; the payment stays at level 2's 200, so 40
    // becomes 240.
    SaveData::Instance()->Level = 3;
    levels->GiveReward();
    levels->GiveReward();
    EXPECT_EQ(SaveData::Instance()->Coins, 240);

    // Dropping the instance in memory makes the next check depend on what GiveReward wrote to
    // disk.
    SaveData::DiscardInstance();
    tessel::TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 240);
}

TEST_F(LevelManagerTest, GiveRewardPaysNothingForALostLevel) {
    StartAtLevel(5);
    // Set after the start, so a reward of 500 is already held and only the lost state stops it.
    GameManager::Instance().CurrentGameState = tessel::GameState::GameLoose;
    engine::LogCapture log;
    levels->GiveReward();
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
    EXPECT_TRUE(log.Contains("no level reward for a lost level"));
}

}  // namespace
}  // namespace game
