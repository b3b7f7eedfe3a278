/*
 * The tests play the gameplay scene to a win, a loss or the end of a sandbox day, then check the
 * panels, reward texts, progress record and number of saves. A typical test patches the authored
 * scene, calls Play(), reports events through Demo() or the controller, and moves time on with
 * runtime->RunFor(). Patches have to come before Play(), which writes the scene out and loads it.
 * Play() also clears the loaded scenes and the save count, so both describe only what the test did
 * afterwards. Payment and saving are expected at once, while the panels follow over the next
 * seconds.
 */
#include <gtest/gtest.h>

#include <array>

#include "GameplayFixture.h"
#include "kit/scenes/TSL_GameSettings.h"

namespace tessel {
namespace {

// Builds one reward entry in the form the scene file uses: {0, 100, 12} becomes a condition with
// MinMaxTime [0, 100] and RewardAmount 12.
nlohmann::json Tiers(const char* currency, std::initializer_list<std::array<int, 3>> tiers) {
    // Starting from an explicit array keeps an empty tier list as [] instead of null.
    nlohmann::json conditions = nlohmann::json::array();
    // Both outer pairs begin with a string, so the JSON library turns them into an object, while
    // the two numbers in {low, high} become an array.
    for (const auto& [low, high, amount] : tiers)
        conditions.push_back({{"MinMaxTime", {low, high}}, {"RewardAmount", amount}});
    return {{"RewardType", currency}, {"RewardConditions", conditions}};
}

class GameControllerResultsTest : public test::GameplayFixture {
protected:
    std::string Objective() const { return TextOf("Canvas/ObjectivePanel/Objective"); }
    // The progress record as the save file holds it.
    SaveData Reloaded() const {
        // The live record is copied first because loading needs the instance discarded. The loaded
        // record is copied as well, and then the live values are put back, so a test can go on
        // checking Record() as if nothing had been reloaded.
        SaveData live = Record();
        SaveData::DiscardInstance();
        TSL_SaveSystem::LoadProgress();
        SaveData stored = Record();
        SaveData::CreateInstance() = live;
        return stored;
    }
};

TEST_F(GameControllerResultsTest, ThreeObjectiveLevelAdvancesTwiceThenPaysAndSavesOnce) {
    Play(GameMode::LevelMode, 1);
    EXPECT_EQ(Objective(), "Find the key");

    Demo().ObjectiveComplete();
    EXPECT_EQ(Objective(), "Open the door");
    EXPECT_FALSE(Shown("Levels/Level1/Marker1"));
    EXPECT_TRUE(Shown("Levels/Level1/Marker2"));
    Demo().ObjectiveComplete();
    EXPECT_EQ(Objective(), "Reach the exit");
    EXPECT_EQ(controller->RemainingObjectives, 1);
    // Three seconds without a panel, a coin or a save show that two of three objectives do not
    // start the win sequence. They also set the reward: the first tick leaves 89 seconds, three
    // more leave 86, and 86 * 100 / 90 is 95.5, cut to 95.
    runtime->RunFor(3.0);
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    EXPECT_EQ(Record().Coins, 0);
    EXPECT_EQ(saves, 0);

    // 86 of 90 seconds left: 95 %, the upper coin tier; the gems are shown but not kept.
    Demo().ObjectiveComplete();
    EXPECT_FALSE(Shown("Levels/Level1/Marker3"));
    EXPECT_EQ(TextOf("Canvas/RewardsPanel/Reward0"), "20");
    EXPECT_EQ(TextOf("Canvas/RewardsPanel/Reward1"), "5");
    EXPECT_TRUE(log->Contains("Reward # 0-> 20 Coins"));
    EXPECT_TRUE(log->Contains("Reward # 1-> 5 Gems"));
    // The next level is unlocked and saved within the last report itself, before any panel
    // appears, so leaving early loses no progress.
    EXPECT_EQ(Record().Level, 2);
    EXPECT_EQ(saves, 1);

    // The panels come in order: level complete within 1.1 seconds, the rewards only after a
    // further wait, and by then time is paused.
    runtime->RunFor(1.1);
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    EXPECT_FALSE(Shown("Canvas/GameComplete"));
    EXPECT_FALSE(Shown("Canvas/RewardsPanel"));
    runtime->RunFor(1.6);
    EXPECT_TRUE(Shown("Canvas/RewardsPanel"));
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());

    // A stray report after the end pays and saves nothing more.
    Demo().ObjectiveComplete();
    runtime->RunFor(5.0);
    EXPECT_EQ(Record().Coins, 20);
    EXPECT_EQ(saves, 1);
    // Reading the record back shows that the single save was made after the coins and the level
    // had been set; a save made too early would hold the old values.
    const SaveData stored = Reloaded();
    EXPECT_EQ(stored.Coins, 20);
    EXPECT_EQ(stored.Gems, 0);
    EXPECT_EQ(stored.Level, 2);
}

// The kit reaches the game's reward text by name; a scene without it must say so.
TEST_F(GameControllerResultsTest, WonLevelWithNoCustomUISaysItsRewardIsNotShown) {
    const std::string warning =
        "Tessel: No CustomUI answers UpdateRewardText: the level reward is not shown";
    Play(GameMode::LevelMode, 1);
    // Level 1 has three objectives, so the third report wins it.
    for (int i = 0; i < 3; ++i) Demo().ObjectiveComplete();
    // The warning belongs to the moment the complete panel opens, not to the win itself, so it
    // must still be absent here.
    EXPECT_FALSE(log->Contains(warning));
    runtime->RunFor(1.1);
    ASSERT_TRUE(Shown("Canvas/LevelComplete"));
    EXPECT_TRUE(log->Contains(warning));
}

TEST_F(GameControllerResultsTest, RewardTierFollowsTheTruncatedPercentageOfTimeLeft) {
    struct Case {
        const char* name;
        // The level lasts minutes * 60 + seconds; left is the number of seconds that remain.
        int32_t minutes, seconds, left;
        std::vector<RewardInfo> tiers;
        // previous is the amount already in the controller's reward field before the call, which
        // matters when no tier matches.
        int32_t previous, expected;
    };
    // Tier bounds are inclusive at both ends and the last matching tier wins: 50 of 100 seconds
    // fits both 0-50 and 50-100 and gives 2. The percentage is cut, not rounded: 30 of 90 is 33.3,
    // so it matches 33-33 and not 34-100.
    const Case cases[] = {
        {"40 of 100 falls in 30-60",
         1,
         40,
         40,
         {{{0, 30}, 1}, {{30, 60}, 2}, {{60, 100}, 3}},
         0,
         2},
        {"the 50 boundary goes to the later tier", 1, 40, 50, {{{0, 50}, 1}, {{50, 100}, 2}}, 0, 2},
        {"30 of 90 is 33", 1, 30, 30, {{{33, 33}, 9}, {{34, 100}, 1}}, 0, 9},
        {"no matching tier keeps the last amount", 1, 30, 30, {{{50, 100}, 4}}, 7, 7},
        {"the whole time left is 100", 0, 20, 20, {{{0, 99}, 1}, {{100, 100}, 6}}, 0, 6},
    };
    TSL_GameController& gc = Play(GameMode::LevelMode, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases overwrite the first level of the running controller and call the calculation
        // directly, so no scene has to be loaded for each one.
        LevelData& level = gc.Levels[0];
        level.Minutes = c.minutes;
        level.Seconds = c.seconds;
        level.LevelRewards = {RewardData{CurrencyTypes::Coins, c.tiers}};
        gc.LevelTime = c.left;
        // The field survives from one call to the next, so each case sets it; otherwise an amount
        // left by the case before could pass for a result.
        gc.reward = c.previous;
        EXPECT_EQ(gc.CalculateRewardAmount(0), c.expected);
    }
    // The last case leaves 20 of 20 seconds. The percentage is a float, hence the tolerance.
    EXPECT_NEAR(gc.TimePerct, 100.0f, 1e-4f);
}

TEST_F(GameControllerResultsTest, SecondRewardWithoutMatchingTierRepeatsTheFirstAmount) {
    // Levels are indexed from 0 here, so [1] is level 2. A percentage cannot reach 200-300, so the
    // gem reward finds no tier and the amount of the coin reward before it is still in place.
    Authored()["Levels"][1]["LevelRewards"] = {Tiers("Coins", {{0, 100, 12}}),
                                               Tiers("Gems", {{200, 300, 99}})};
    Play(GameMode::LevelMode, 2);
    Demo().ObjectiveComplete();
    EXPECT_EQ(TextOf("Canvas/RewardsPanel/Reward0"), "12");
    EXPECT_EQ(TextOf("Canvas/RewardsPanel/Reward1"), "12");
    // The repeated 12 is only displayed for the gems; the coins are paid once and the gem count
    // stays at 0.
    EXPECT_EQ(Record().Coins, 12);
    EXPECT_EQ(Record().Gems, 0);
}

TEST_F(GameControllerResultsTest, MoreRewardsThanRewardTextsStillPayEveryReward) {
    Authored()["Levels"][1]["LevelRewards"] = {Tiers("Coins", {{0, 100, 1}}),
                                               Tiers("Coins", {{0, 100, 2}}),
                                               Tiers("Coins", {{0, 100, 3}})};
    Play(GameMode::LevelMode, 2);
    Demo().ObjectiveComplete();
    // All three amounts are added up, 1 + 2 + 3, although the third has no text to appear in.
    EXPECT_EQ(Record().Coins, 6);
    // The second text keeps its own amount, so the surplus reward does not spill over into the
    // last text.
    EXPECT_EQ(TextOf("Canvas/RewardsPanel/Reward1"), "2");
}

TEST_F(GameControllerResultsTest, FailureFiresTheCurrentObjectivesEventsBeforeTheFailurePanel) {
    Play(GameMode::LevelMode, 1);
    EXPECT_FALSE(Shown("FirstObjectiveDone"));
    // Index 1 picks the second entry of the reasons list. The failure runs the events of the
    // objective in progress, which is why the counter below reaches 1 although nothing was
    // completed.
    Demo().GameLoose(1);
    EXPECT_TRUE(Shown("FirstObjectiveDone"));
    EXPECT_EQ(controller->CompletedObjectives, 1);
    EXPECT_FALSE(Shown("Canvas/LevelFailed"));
    EXPECT_TRUE(Shown("Canvas/ReasonPanel"));
    EXPECT_EQ(TextOf("Canvas/ReasonPanel/Reason"), "You died");
    // The reason is on screen at once; the failure panel takes its turn about a second later.
    runtime->RunFor(1.1);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    // Pausing during the sequence does not turn the loss into a win.
    controller->PauseGame();
    controller->ResumeGame();
    runtime->RunFor(3.0);
    EXPECT_FALSE(Shown("Canvas/RewardsPanel"));
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    // A report that arrives after the loss must neither pay, unlock nor save.
    Demo().ObjectiveComplete();
    EXPECT_EQ(Record().Coins, 0);
    EXPECT_EQ(Record().Level, 1);
    EXPECT_EQ(saves, 0);
}

TEST_F(GameControllerResultsTest, ReasonOutsideTheListIsLoggedAndTheFailureGoesOn) {
    struct Case {
        int32_t index;
        bool emptyReasons;
    };
    // The list has two reasons, so 2 is the first index past its end, and -1 lies before its
    // start. With an empty list even 0 is outside.
    for (Case c : {Case{-1, false}, Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(c.index);
        Restart();
        log->Clear();
        if (c.emptyReasons) Authored()["Reasons"] = nlohmann::json::array();
        Play(GameMode::LevelMode, 1);
        Demo().GameLoose(c.index);
        EXPECT_TRUE(log->Contains("Game over reason for index " + std::to_string(c.index) +
                                  " does not exist !"));
        EXPECT_FALSE(Shown("Canvas/ReasonPanel"));
        runtime->RunFor(1.1);
        EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    }
}

TEST_F(GameControllerResultsTest, WinningTheLastLevelShowsGameCompleteAndNextLeaves) {
    struct Case {
        int32_t saved, savedAfter;
    };
    // Winning level 3 raises the saved level to 4, one past the last. A record already at 4 plays
    // level 3 again and must stay at 4 instead of growing with each win.
    for (Case c : {Case{3, 4}, Case{4, 4}}) {
        SCOPED_TRACE(c.saved);
        Restart();
        Play(GameMode::LevelMode, c.saved);
        EXPECT_EQ(controller->currentLevel, 3);
        // Level 3 has no objectives to report, so the test calls the controller directly and a
        // single call wins.
        controller->LevelComplete();
        runtime->RunFor(3.0);
        EXPECT_TRUE(Shown("Canvas/GameComplete"));
        EXPECT_FALSE(Shown("Canvas/LevelComplete"));
        // This level pays nothing.
        EXPECT_FALSE(Shown("Canvas/RewardsPanel"));
        EXPECT_EQ(Record().Level, c.savedAfter);
        EXPECT_EQ(saves, 1);
        // With no level left, "next" goes back to the main menu instead of reloading the gameplay
        // scene.
        controller->LoadNextLevel();
        runtime->RunFor(3.0);
        EXPECT_EQ(activeScene(), "MainMenu");
        EXPECT_EQ(Manager().SessionStartScene, Scenes::LoadingScreen);
    }
}

TEST_F(GameControllerResultsTest, NavigationButtonsGoWhereTheyShould) {
    struct Case {
        const char* name;
        void (TSL_GameController::*press)();
        bool loadingScreen;
        const char* scene;
        // With the loading screen on, this is the scene it should lead to. The direct routes
        // expect SplashScreen here.
        Scenes nextToLoad;
        int32_t currentLevel;
    };
    const Case cases[] = {
        {"retry reloads", &TSL_GameController::LoadCurrentLevel, false, "GamePlay",
         Scenes::SplashScreen, 1},
        {"retry through loading", &TSL_GameController::LoadCurrentLevel, true, "LoadingScreen",
         Scenes::GamePlay, 1},
        {"next", &TSL_GameController::LoadNextLevel, false, "GamePlay", Scenes::SplashScreen, 2},
        {"next through loading", &TSL_GameController::LoadNextLevel, true, "LoadingScreen",
         Scenes::GamePlay, 2},
        {"back", &TSL_GameController::LoadPreviousLevel, false, "MainMenu", Scenes::SplashScreen,
         1},
        {"back through loading", &TSL_GameController::LoadPreviousLevel, true, "LoadingScreen",
         Scenes::MainMenu, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Authored()["EnableLoadingScreen"] = c.loadingScreen;
        TSL_GameController& gc = Play(GameMode::LevelMode, 1);
        // Pausing first gives the time scale check its meaning: the button itself has to restore
        // normal time, or the next scene would start frozen.
        gc.PauseGame();
        (gc.*c.press)();
        EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetDefaultTimeScale());
        EXPECT_EQ(Manager().CurrentLevel, c.currentLevel);
        runtime->RunFor(3.0);
        // Exactly one scene may load. The loading scene used here is a single bare object, so the
        // route ends there.
        EXPECT_EQ(loaded, std::vector<std::string>{c.scene});
        EXPECT_EQ(Manager().NextSceneToLoad, c.nextToLoad);
    }
}

TEST_F(GameControllerResultsTest, RetryAndNextInTheSameFrameLoadOneScene) {
    TSL_GameController& gc = Play(GameMode::LevelMode, 1);
    // One call for each of the three objectives of level 1.
    gc.LevelComplete();
    gc.LevelComplete();
    gc.LevelComplete();
    runtime->RunFor(4.0);
    // No time passes between the three presses, so only the first may count. If the ignored "next"
    // still raised the level number, the retry would reload level 2.
    gc.LoadCurrentLevel();
    gc.LoadNextLevel();
    gc.LoadPreviousLevel();
    // The ignored "next" changed nothing.
    EXPECT_EQ(Manager().CurrentLevel, 1);
    EXPECT_EQ(Manager().SessionStartScene, Scenes::MainMenu);
    runtime->RunFor(3.0);
    EXPECT_EQ(loaded, std::vector<std::string>{"GamePlay"});
}

TEST_F(GameControllerResultsTest, SurvivingTheTimePaysTheZeroPercentTierWithoutUnlockingALevel) {
    Play(GameMode::SurvivalMode, 1);
    // The survival clock starts at 20 seconds and loses one on the first tick, so it reaches 0
    // after 19 seconds. No time left is 0 percent, whose tier pays 50.
    runtime->RunFor(19.5);
    EXPECT_EQ(Record().Coins, 50);
    EXPECT_EQ(saves, 1);
    runtime->RunFor(2.2);
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    EXPECT_FALSE(Shown("Canvas/RewardsPanel"));
    runtime->RunFor(1.0);
    EXPECT_TRUE(Shown("Canvas/RewardsPanel"));
    EXPECT_FALSE(Shown("Canvas/GameComplete"));
    EXPECT_EQ(Record().Level, 1);
    EXPECT_EQ(Reloaded().Coins, 50);
    // Survival has no following level, so "next" leads to the main menu.
    controller->LoadNextLevel();
    runtime->RunFor(3.0);
    EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(GameControllerResultsTest, DyingInSurvivalEndsOnTheFailureAndSavesTheTimeItLasted) {
    Play(GameMode::SurvivalMode, 1);
    runtime->RunFor(5.0);
    // 15 of 20 seconds left: 75 %.
    Demo().GameLoose(1);
    // Unlike a loss in level mode, dying here pays for the time reached and saves once, right
    // away.
    EXPECT_EQ(Record().Coins, 5);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Reloaded().Coins, 5);
    EXPECT_FALSE(Shown("Canvas/ReasonPanel"));
    runtime->RunFor(1.1);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    // The extra seconds would expose a win sequence running alongside the failure.
    runtime->RunFor(4.0);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    EXPECT_FALSE(Shown("Canvas/RewardsPanel"));
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());
    EXPECT_EQ(Record().Level, 1);
    EXPECT_EQ(saves, 1);
    // The clock stopped with the run.
    const int32_t left = controller->LevelTime;
    runtime->RunFor(5.0);
    EXPECT_EQ(controller->LevelTime, left);
}

TEST_F(GameControllerResultsTest, SandboxDayEndsOnceWithTheCompletePanel) {
    Play(GameMode::SandboxMode);
    runtime->RunFor(2.0);
    // The second call must only log a message; the save count of 1 below shows that it did not end
    // the day again.
    Demo().DayComplete();
    Demo().DayComplete();
    EXPECT_TRUE(log->Contains("Day Complete is being called multiple times !"));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Record().Level, 1);
    // The clock is read after the day has ended and compared four seconds later, so any further
    // tick would show.
    const std::string clock = Timer();
    runtime->RunFor(4.0);
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    EXPECT_FALSE(Shown("Canvas/GameComplete"));
    EXPECT_EQ(Timer(), clock);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());
    // In the sandbox "next" reloads the gameplay scene for another day.
    controller->LoadNextLevel();
    runtime->RunFor(3.0);
    EXPECT_EQ(loaded, std::vector<std::string>{"GamePlay"});
}

TEST_F(GameControllerResultsTest, SandboxDayResultSummarisesTheTasksDoneAndTheCoins) {
    // The extra braces make "components" a list holding one object, as the scene format expects,
    // and not the object itself.
    const auto text = [](const char* name) {
        return nlohmann::json{{"name", name}, {"components", {{{"type", "Text"}}}}};
    };
    // The summary starts inactive, so finding it shown later proves that the end of the day
    // switched it on.
    scene["objects"].push_back(
        {{"name", "DaySummary"}, {"active", false}, {"children", {text("Tasks"), text("Coins")}}});
    Authored()["DaySummary"] = {{"ref", "DaySummary"}};
    Authored()["DayTasksText"] = {{"ref", "DaySummary/Tasks"}, {"component", "Text"}};
    Authored()["DayCoinsText"] = {{"ref", "DaySummary/Coins"}, {"component", "Text"}};
    Play(GameMode::SandboxMode);
    Record().Coins = 120;
    Demo().TaskComplete();
    Demo().TaskComplete();
    Demo().DayComplete();
    // Reported after the day has ended, this task must not be counted: the summary below says 2,
    // not 3.
    Demo().TaskComplete();
    runtime->RunFor(4.0);
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    EXPECT_TRUE(Shown("DaySummary"));
    EXPECT_EQ(TextOf("DaySummary/Tasks"), "2");
    EXPECT_EQ(TextOf("DaySummary/Coins"), "120");
}

TEST_F(GameControllerResultsTest, PauseAndSettingsStopTimeAndResumeRestoresIt) {
    // The settings screen is not part of the base scene, so it is added before loading; without it
    // Instance() would have nothing to return.
    scene["objects"].push_back({{"template", "Prefabs/GameSettings"}});
    Play(GameMode::LevelMode, 1);
    controller->PauseGame();
    EXPECT_TRUE(Shown("Canvas/PauseScreen"));
    EXPECT_EQ(Manager().CurrentGameState, GameState::GamePaused);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());
    controller->ResumeGame();
    EXPECT_FALSE(Shown("Canvas/PauseScreen"));
    EXPECT_EQ(Manager().CurrentGameState, GameState::GameResumed);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetDefaultTimeScale());

    TSL_GameSettings* settings = TSL_GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // Opened from a running game, the settings pause it themselves, and closing them resumes it.
    controller->OpenSettings();
    EXPECT_TRUE(settings->isOpen());
    EXPECT_EQ(Manager().CurrentGameState, GameState::GamePaused);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());
    settings->CloseSettings();
    EXPECT_EQ(Manager().CurrentGameState, GameState::GameResumed);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetDefaultTimeScale());
}

// Settings reached from the pause screen close back onto a game that is still paused.
TEST_F(GameControllerResultsTest, SettingsClosedOverThePauseScreenLeaveTheGamePaused) {
    scene["objects"].push_back({{"template", "Prefabs/GameSettings"}});
    Play(GameMode::LevelMode, 1);
    TSL_GameSettings* settings = TSL_GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // Saving and discarding are separate ways out of the settings, and both must leave the pause
    // alone.
    for (void (TSL_GameSettings::*close)() :
         {&TSL_GameSettings::SaveSettings, &TSL_GameSettings::DiscardSettings}) {
        controller->PauseGame();
        controller->OpenSettings();
        (settings->*close)();
        EXPECT_FALSE(settings->isOpen());
        EXPECT_TRUE(Shown("Canvas/PauseScreen"));
        EXPECT_EQ(Manager().CurrentGameState, GameState::GamePaused);
        EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());
        const std::string clock = Timer();
        runtime->RunFor(3.0);
        EXPECT_EQ(Timer(), clock);
        // Resuming here also lets the second pass begin from a running game.
        controller->ResumeGame();
        EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetDefaultTimeScale());
    }
}

TEST_F(GameControllerResultsTest, SettingsWithoutTheScreenAreLoggedAndChangeNothing) {
    // The settings prefab is deliberately not added, so OpenSettings() must log and return before
    // it pauses: the state is still the None that Play() leaves.
    Play(GameMode::LevelMode, 1);
    controller->OpenSettings();
    EXPECT_TRUE(log->Contains(
        "Tessel: TSL_GameSettings is not present in the scene or it is disabled: OpenSettings()"));
    EXPECT_EQ(Manager().CurrentGameState, GameState::None);
}

}  // namespace
}  // namespace tessel
