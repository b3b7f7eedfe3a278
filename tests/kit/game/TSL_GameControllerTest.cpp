/*
 * The tests check how the gameplay scene sets itself up from the saved progress, the chosen mode
 * and the authored fields, and how its clock, sandbox tasks and characters then behave. Play()
 * brings the scene up with the first tick or task already applied, and RunFor() moves the clock
 * from there. Level, task and character numbers count from 1, and numbers outside their lists are
 * expected to be logged and leave the scene playable. The game manager outlives a scene load, so
 * values set on it beforehand reach the new controller.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameplayFixture.h"
#include "core/SharedUtils.h"
#include "engine/core/Color.h"
#include "engine/ui/CanvasGroup.h"

namespace tessel {
namespace {

// The colour the timer text is expected to take near the end; it is compared exactly, with no
// tolerance.
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

class GameControllerSetUpTest : public test::GameplayFixture {
protected:
    engine::Color TimerColor() const {
        return Find("Canvas/GameTimer/Time").GetComponent<engine::Text>()->color;
    }
    // Reads whether a character's controls are visible: alpha is 1 for the character being played
    // and 0 for the other.
    float ControlsAlpha(const std::string& player) const {
        return Find(player + "/Controls").GetComponent<engine::CanvasGroup>()->alpha;
    }
};

TEST_F(GameControllerSetUpTest, LevelModePlaysTheSavedLevelAndShowsItsFirstObjective) {
    TSL_GameController& gc = Play(GameMode::LevelMode, 2);
    EXPECT_EQ(gc.currentLevel, 2);
    EXPECT_EQ(Manager().CurrentLevel, 2);
    EXPECT_TRUE(Shown("Levels/Level2"));
    // The other levels' content is gone by the end of the frame.
    runtime->Step();
    // FindAny() is used because Shown() throws for an object that no longer exists; null is the
    // expected answer here.
    EXPECT_EQ(FindAny("Levels/Level1"), nullptr);
    EXPECT_EQ(FindAny("Levels/Level3"), nullptr);
    EXPECT_EQ(TextOf("Canvas/ObjectivePanel/Objective"), "Hold the yard");
    EXPECT_TRUE(Shown("Levels/Level2/Marker21"));
    EXPECT_EQ(Manager().Objectives, 1);
    EXPECT_EQ(Manager().CurrentGameState, GameState::None);
    // Shown() throws on an unknown path, so the loop also proves that each of these panels exists
    // and is merely hidden.
    for (const char* hidden :
         {"Canvas/PauseScreen", "Canvas/LevelBrief", "Canvas/LevelComplete", "Canvas/LevelFailed",
          "Canvas/GameComplete", "Canvas/RewardsPanel", "Canvas/ReasonPanel"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(GameControllerSetUpTest, LevelSetUpPlacesItemsHidesMarkersAndDropsSpawnHolders) {
    Play(GameMode::LevelMode, 1);
    // Spawns1 is removed with the frame, so one step has to pass before its absence can be
    // checked.
    runtime->Step();
    EXPECT_EQ(Find("Levels/Level1/Crate").transform().position(), glm::vec3(3, 0, 4));
    EXPECT_TRUE(Shown("Levels/Level1/Marker1"));
    EXPECT_FALSE(Shown("Levels/Level1/Marker2"));
    EXPECT_FALSE(Shown("Levels/Level1/Marker3"));
    EXPECT_EQ(FindAny("Levels/Level1/Spawns1"), nullptr);
}

TEST_F(GameControllerSetUpTest, SavedLevelOutsideTheDefinedLevelsPlaysTheNearestOne) {
    struct Case {
        int32_t saved, played;
    };
    // There are three levels, so 7 and 4 are brought down to 3, and 0 up to 1. A record of 4 is an
    // ordinary one: winning the last level leaves it.
    for (Case c : {Case{7, 3}, Case{4, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.saved);
        Restart();
        log->Clear();
        TSL_GameController& gc = Play(GameMode::LevelMode, c.saved);
        EXPECT_EQ(gc.currentLevel, c.played);
        EXPECT_TRUE(Shown("Levels/Level" + std::to_string(c.played)));
        EXPECT_TRUE(
            log->Contains("Saved level " + std::to_string(c.saved) + " is not a defined level"));
        // The record keeps what it had.
        EXPECT_EQ(Record().Level, c.saved);
    }
}

TEST_F(GameControllerSetUpTest, StartedDirectlyUsesTheAuthoredModeAndStartLevel) {
    Authored()["ModeType"] = "SandboxMode";
    Authored()["StartLevel"] = 2;
    // Play() would choose the mode and the level itself, so this test writes and loads the scene
    // on its own and leaves both to the authored fields.
    WriteScene("GamePlay", scene.dump());
    EXPECT_TRUE(runtime->sceneManager().LoadSceneNow("GamePlay"));
    TSL_GameController* gc = runtime->FindObjectOfType<TSL_GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(Manager().CurrentGameMode, GameMode::SandboxMode);
    EXPECT_EQ(Manager().CurrentLevel, 2);
    EXPECT_EQ(gc->StartLevel, 2);
    // StartLevel 2 applies to the levels only; the sandbox still opens with its first task.
    EXPECT_TRUE(Shown("Levels/Task1"));
}

TEST_F(GameControllerSetUpTest, FirstTickIsImmediateAndTheLastFifteenSecondsAreRed) {
    Play(GameMode::LevelMode, 1);
    EXPECT_TRUE(Shown("Canvas/GameTimer"));
    // The level lasts 90 seconds, and the first one is taken as the scene starts.
    EXPECT_EQ(Timer(), "01:29");
    EXPECT_EQ(controller->LevelTime, 89);
    // The extra hundredth makes sure the tick due at one second has happened.
    runtime->RunFor(1.01);
    EXPECT_EQ(Timer(), "01:28");
    // 88 less 72 is 16, the last value in the normal colour. The next tick shows 15, so 15 itself
    // already counts as red.
    runtime->RunFor(72.0);
    EXPECT_EQ(Timer(), "00:16");
    EXPECT_NE(TimerColor(), kRed);
    runtime->RunFor(1.0);
    EXPECT_EQ(Timer(), "00:15");
    EXPECT_EQ(TimerColor(), kRed);
}

TEST_F(GameControllerSetUpTest, LevelTimeRunningOutLosesTheLevelOnceWithReasonZero) {
    Play(GameMode::LevelMode, 1);
    // From 89 the clock needs 89 more seconds to reach 0; the half second leaves room for the last
    // tick.
    runtime->RunFor(89.5);
    EXPECT_EQ(controller->LevelTime, 0);
    EXPECT_EQ(Timer(), "00:00");
    EXPECT_EQ(Manager().CurrentGameState, GameState::GameLoose);
    EXPECT_TRUE(Shown("Canvas/ReasonPanel"));
    EXPECT_EQ(TextOf("Canvas/ReasonPanel/Reason"), "Time is up");
    // Ten seconds past the end the clock must stay at 0 and not go negative, and the loss must not
    // be reported a second time.
    runtime->RunFor(10.0);
    EXPECT_EQ(controller->LevelTime, 0);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    EXPECT_FALSE(log->Contains("Game loose is being called multiple times"));
}

TEST_F(GameControllerSetUpTest, LevelWithoutObjectivesNeverCountsDown) {
    Play(GameMode::LevelMode, 3);
    EXPECT_TRUE(log->Contains("No Objectives have been defined in the inspector !"));
    EXPECT_EQ(Manager().Objectives, 0);
    runtime->RunFor(40.0);
    // The full 30 seconds are still showing, so not even the immediate first tick was taken.
    EXPECT_EQ(Timer(), "00:30");
    EXPECT_FALSE(Shown("Canvas/LevelFailed"));
}

TEST_F(GameControllerSetUpTest, PausedTimerStandsStillUntilResumed) {
    Play(GameMode::LevelMode, 1);
    Demo().PauseTimer();
    runtime->RunFor(5.0);
    // 01:29 is what the first tick left. After resuming, two seconds lead to 01:27, so the paused
    // time is not caught up.
    EXPECT_EQ(Timer(), "01:29");
    Demo().ResumeTimer();
    runtime->RunFor(2.0);
    EXPECT_EQ(Timer(), "01:27");
}

TEST_F(GameControllerSetUpTest, BriefingPausesUntilClosed) {
    Authored()["EnableBriefing"] = true;
    Play(GameMode::LevelMode, 1);
    EXPECT_TRUE(Shown("Canvas/LevelBrief"));
    EXPECT_EQ(TextOf("Canvas/LevelBrief/Briefing"), "Clear the warehouse");
    EXPECT_EQ(Manager().CurrentGameState, GameState::GamePaused);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetPauseTimeScale());
    // Closing the briefing is what starts time again; until then the level stays paused.
    controller->HideLevelBrief();
    EXPECT_FALSE(Shown("Canvas/LevelBrief"));
    EXPECT_EQ(Manager().CurrentGameState, GameState::GameResumed);
    EXPECT_DOUBLE_EQ(TimeScale(), TSLSettings::GetDefaultTimeScale());
    // The briefing belongs to the first objective only.
    Demo().ObjectiveComplete();
    EXPECT_FALSE(Shown("Canvas/LevelBrief"));
}

TEST_F(GameControllerSetUpTest, SurvivalTimeRunningOutReportsAnObjectiveInsteadOfALoss) {
    Play(GameMode::SurvivalMode, 1);
    EXPECT_TRUE(Shown("Levels/Survival"));
    EXPECT_FALSE(Shown("Canvas/ObjectivePanel"));
    EXPECT_FALSE(controller->EnableReason);
    // The 20-second survival clock stands at 19 after its first tick and runs out within this
    // time. That counts as the one objective being done, so the number left drops to 0 and no loss
    // is declared.
    runtime->RunFor(19.5);
    EXPECT_EQ(controller->LevelTime, 0);
    EXPECT_EQ(Manager().Objectives, 0);
    EXPECT_NE(Manager().CurrentGameState, GameState::GameLoose);
}

TEST_F(GameControllerSetUpTest, SequentialSandboxTasksWrapAndContinueAcrossReloads) {
    Play(GameMode::SandboxMode);
    // The list begins with the task chosen at load, and each of the three completions adds the
    // next one: 1, then 2, 3 and back to 1.
    std::vector<int32_t> order{controller->currentSandboxLevel};
    for (int i = 0; i < 3; ++i) {
        Demo().TaskComplete();
        order.push_back(controller->currentSandboxLevel);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 1}));
    EXPECT_TRUE(Shown("Levels/Task1"));
    EXPECT_FALSE(Shown("Levels/Task2"));
    EXPECT_FALSE(Shown("Levels/Task3"));
    // The task number lives in the game manager: a reload goes on with task 2.
    EXPECT_TRUE(runtime->sceneManager().LoadSceneNow("GamePlay"));
    // The controller is looked up again because the reload replaced the one Play() returned.
    EXPECT_EQ(runtime->FindObjectOfType<TSL_GameController>()->currentSandboxLevel, 2);
}

TEST_F(GameControllerSetUpTest, RandomSandboxTasksDrawFromTheWholeList) {
    TSL_GameController& gc = Play(GameMode::SandboxMode);
    // Set after loading, so the opening task still follows the authored order and only the later
    // ones are drawn.
    gc.SandboxLevel.TaskSequence = Sequences::Random;
    std::set<int32_t> drawn;
    // With three equally likely tasks, 300 draws missing one of them is practically impossible, so
    // a range that is one short at either end shows up in the final set.
    for (int i = 0; i < 300; ++i) {
        Demo().TaskComplete();
        // The range is asserted first because the name built below would make Shown() throw for a
        // task that does not exist.
        ASSERT_GE(gc.currentSandboxLevel, 1);
        ASSERT_LE(gc.currentSandboxLevel, 3);
        EXPECT_TRUE(Shown("Levels/Task" + std::to_string(gc.currentSandboxLevel)));
        drawn.insert(gc.currentSandboxLevel);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(GameControllerSetUpTest, TaskReportsOutsideSandboxChangeNothing) {
    Play(GameMode::LevelMode, 1);
    Demo().TaskComplete();
    // The task counter remains at 0, so the report was dropped before any task was chosen.
    EXPECT_EQ(Manager().SandboxLevel, 0);
    // A sandbox task change would have hidden the other tasks.
    EXPECT_TRUE(Shown("Levels/Task2"));
    EXPECT_TRUE(Shown("Levels/Task3"));
}

TEST_F(GameControllerSetUpTest, SandboxClockRunsSixGameMinutesPerSecondForAFourMinuteDay) {
    Play(GameMode::SandboxMode);
    EXPECT_TRUE(Shown("Canvas/GameTimer"));
    // A day of four minutes spreads 1440 game minutes over 240 seconds, which is 6 for each
    // second, and the first tick comes at once.
    EXPECT_EQ(Timer(), "00:06");
    // Nine more ticks make ten, or 60 game minutes. Another 230 make 240 ticks, the whole day: the
    // clock wraps to 00:00 and days reaches 1.
    runtime->RunFor(9.01);
    EXPECT_EQ(Timer(), "01:00");
    runtime->RunFor(230.0);
    EXPECT_EQ(Timer(), "00:00");
    EXPECT_DOUBLE_EQ(controller->SandboxLevel.days, 1.0);
    runtime->RunFor(1.0);
    EXPECT_EQ(Timer(), "00:06");
}

TEST_F(GameControllerSetUpTest, SandboxBriefingShowsEachTasksBrief) {
    Authored()["EnableSandboxBriefing"] = true;
    Play(GameMode::SandboxMode);
    EXPECT_TRUE(Shown("Canvas/LevelBrief"));
    EXPECT_EQ(TextOf("Canvas/LevelBrief/Briefing"), "Task one");
    // The first briefing is closed so that the paused state checked at the end can only come from
    // the second one.
    controller->HideLevelBrief();
    Demo().TaskComplete();
    EXPECT_EQ(TextOf("Canvas/LevelBrief/Briefing"), "Task two");
    EXPECT_EQ(Manager().CurrentGameState, GameState::GamePaused);
}

TEST_F(GameControllerSetUpTest, StartCharacterIsTheChosenOneAndSwitchingLeavesOnlyTheNewOne) {
    // The choice is made before Play(), since the controller picks its character while the scene
    // loads.
    GameManager::Instance().CurrentPlayer = 1;
    Play(GameMode::LevelMode, 1);
    EXPECT_TRUE(Shown("Player1"));
    EXPECT_FALSE(Shown("Player2"));
    EXPECT_EQ(ControlsAlpha("Player1"), 1.0f);
    EXPECT_EQ(ControlsAlpha("Player2"), 0.0f);

    // The switch is requested from the manager and has to reach the controller, which changes the
    // characters and their controls together.
    Manager().SwitchPlayer(2, true);
    EXPECT_EQ(controller->currentPlayer, 2);
    EXPECT_FALSE(Shown("Player1"));
    EXPECT_TRUE(Shown("Player2"));
    EXPECT_EQ(ControlsAlpha("Player1"), 0.0f);
    EXPECT_EQ(ControlsAlpha("Player2"), 1.0f);
    // Being visible is not enough: the new controls must also take pointer input.
    EXPECT_TRUE(Find("Player2/Controls").GetComponent<engine::CanvasGroup>()->blocksRaycasts);
}

TEST_F(GameControllerSetUpTest, ChosenCharacterOutsideTheListIsLoggedAndCharacterOneStarts) {
    // The scene has two characters, so 3 is one past the end, and 0 is below the first number.
    for (int32_t chosen : {3, 0}) {
        SCOPED_TRACE(chosen);
        Restart();
        log->Clear();
        GameManager::Instance().CurrentPlayer = chosen;
        Play(GameMode::LevelMode, 1);
        EXPECT_TRUE(log->Contains("Tessel: Player at index-> " + std::to_string(chosen) +
                                  " does not exist !"));
        EXPECT_EQ(controller->currentPlayer, 1);
        EXPECT_TRUE(Shown("Player1"));
        EXPECT_EQ(ControlsAlpha("Player1"), 1.0f);
    }
}

TEST_F(GameControllerSetUpTest, LinesCarryTheKitPrefixAndOnlyErrorsPassAClosedLogSwitch) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Restart();
        // Both passes look for the same text, so a line left from the first pass would spoil the
        // check that the second one logs nothing.
        log->Clear();
        // The kit and the shared utilities each hold a switch of their own, and the test sets the
        // two alike.
        TSLSettings::Instance().EnableLogs = enabled;
        quillon::shared::SharedUtils::State().EnableLogs = enabled;
        // Level 7 produces an ordinary line that follows the switch; the refused character below
        // produces an error, which is expected in both passes.
        Play(GameMode::LevelMode, 7);
        EXPECT_EQ(log->Contains("Tessel: Saved level 7 is not a defined level; playing level 3"),
                  enabled);
        Manager().SwitchPlayer(3, true);
        EXPECT_TRUE(log->Contains("Tessel: Player at index-> 3 does not exist !"));
    }
}

TEST_F(GameControllerSetUpTest, CharacterNumbersOutsideTheListAreRefused) {
    Play(GameMode::LevelMode, 1);
    for (int32_t index : {3, 0, -1}) {
        SCOPED_TRACE(index);
        log->Clear();
        // Here the refusal comes during play, so the character already active must stay on, with
        // its controls still visible.
        Manager().SwitchPlayer(index, true);
        EXPECT_TRUE(
            log->Contains("Player at index-> " + std::to_string(index) + " does not exist !"));
        EXPECT_EQ(controller->currentPlayer, 1);
        EXPECT_TRUE(Shown("Player1"));
        EXPECT_EQ(ControlsAlpha("Player1"), 1.0f);
    }
}

TEST_F(GameControllerSetUpTest, EmptyListsAreLoggedAndTheSceneStaysUsable) {
    // Both lists are emptied before loading, so set-up has neither a level nor a character to work
    // with.
    Authored()["Levels"] = nlohmann::json::array();
    Authored()["Players"] = nlohmann::json::array();
    Play(GameMode::LevelMode, 1);
    EXPECT_TRUE(log->Contains("You have not defined any levels in the editor!"));
    EXPECT_TRUE(log->Contains("No Players have been assigned in the inspector !"));
    EXPECT_FALSE(Shown("Canvas/GameTimer"));
    // Neither a win nor a loss can apply without a level; both reports are to be logged and
    // dropped, even after five seconds.
    Demo().ObjectiveComplete();
    Demo().GameLoose(0);
    runtime->RunFor(5.0);
    EXPECT_TRUE(log->Contains("No level is being played; the report is ignored"));
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    // Leaving still works.
    controller->LoadPreviousLevel();
    runtime->RunFor(3.0);
    EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace
}  // namespace tessel
