#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/game/GameOverReason.h"
#include "kit/game/GamePlayUI.h"
#include "kit/game/IGameController.h"
#include "kit/game/LevelData.h"
#include "kit/game/PlayerAttributesGameplay.h"
#include "kit/game/SandboxData.h"

namespace tessel {

// Runs the gameplay scene: sets it up for the chosen mode (level, survival, sandbox), leads the
// player through the level's objectives, counts the level time down or runs the sandbox day
// clock, switches characters, decides the result, pays the rewards, runs the result sequence and
// serves the scene's buttons. Exactly one, on the object tagged "GameController"; it registers
// with the game manager while it is created, and gameplay code reaches it through the manager.
class TSL_GameController : public engine::Component, public IGameController {
public:
    // --- authored -------------------------------------------------------------------------------
    // Back target, and where the last level and survival play leave to.
    Scenes PreviousScene = Scenes::MainMenu;
    // Where "next" goes.
    Scenes NextScene = Scenes::GamePlay;
    bool EnableLoadingScreen = false;
    // Mode and level used when the scene was started directly (SessionStartScene GamePlay).
    GameMode ModeType = GameMode::LevelMode;
    // One-based; after start-up the level InitializeLevel chose.
    int32_t StartLevel = 1;
    GamePlayUI Interface;
    // Hide every character object at start-up.
    bool DeactivateOnStart = true;
    // Character n (one-based) is Players[n - 1]. At start-up every control set is hidden and the
    // character chosen in the menus (GameManager::CurrentPlayer) is made active.
    std::vector<PlayerAttributesGameplay> Players;
    bool EnableBriefing = false;
    // Level n (one-based) is Levels[n - 1]. Level mode plays the saved level reached (the last
    // defined one when the record is past it). At level start the parent of every level's
    // PrimaryPlayer.SpawnPoint is destroyed: keep spawn markers under a holder of their own.
    std::vector<LevelData> Levels;
    bool EnableSurvivalBriefing = false;
    LevelData SurvivalLevel;
    bool EnableSandboxBriefing = false;
    SandboxData SandboxLevel;
    // The sandbox day's summary on the complete panel: the tasks done and the coins held.
    engine::Ref<engine::Object> DaySummary;
    engine::Ref<engine::Text> DayTasksText;
    engine::Ref<engine::Text> DayCoinsText;
    // Show a game-over reason when a level is lost (never in survival mode).
    bool EnableReason = false;
    std::vector<GameOverReason> Reasons;
    // [seconds, game time] before the success and failure panels.
    float GameWinDelay = 1.0f;
    float GameLooseDelay = 1.0f;
    // The number of the last level; replaced at start-up by the kit setting.
    int32_t PlayableLevels = 10;

    // --- run-time state -------------------------------------------------------------------------
    // One-based.
    int32_t currentLevel = 1;
    int32_t currentSandboxLevel = 1;
    int32_t currentPlayer = 1;
    // Sandbox tasks reported done this day.
    int32_t TasksDone = 0;
    engine::Ref<engine::Object> MainPlayer;
    // [seconds] left in the level or in survival play.
    int32_t LevelTime = 0;
    // The time last shown on the timer, and its text "mm:ss".
    int32_t minutes = 0;
    int32_t seconds = 0;
    std::string currentTime;
    int32_t TotalObjectives = 0;
    int32_t CompletedObjectives = 0;
    int32_t RemainingObjectives = 0;
    // Objectives whose instruction has been shown = index of the next one to show.
    int32_t ObjectiveMarkerCount = 0;
    Scenes CurrentScene = Scenes::GamePlay;
    // Latch of the three navigation buttons: set by the first press, never cleared.
    bool StartLoadNextScene = false;
    // Reward computation state; `reward` carries over to a reward without a matching tier.
    int32_t Rewardamount = 0;
    int32_t reward = 0;
    float TimePerct = 0.0f;

    // --- reports (through the game manager) -----------------------------------------------------
    // `ReasonIndex` 0 after an objective, the failure's reason after GameLoose.
    void CheckLevelStatus(int32_t ReasonIndex) override;
    // Next sandbox task; sandbox mode only.
    void TaskComplete() override;
    // The sandbox day is over; sandbox mode only.
    void DayComplete() override;
    // Makes character `PlayerIndex` (one-based) active; `DisableCurrentPlayer` also hides the
    // one that was active. Numbers outside 1 … Players.size() are refused with an error.
    void SwitchPlayer(int32_t PlayerIndex, bool DisableCurrentPlayer) override;

    // --- buttons and designer events ------------------------------------------------------------
    void LevelFail();
    void LevelComplete();
    void PauseGame();
    void ResumeGame();
    void HideLevelBrief();
    void OpenSettings();
    // Retry, next and back. Only the first press of any of the three counts.
    void LoadCurrentLevel();
    void LoadNextLevel();
    void LoadPreviousLevel();

    // --- queries --------------------------------------------------------------------------------
    // The level being played: SurvivalLevel in survival mode, Levels[currentLevel - 1] in level
    // mode; null in sandbox mode and when that level is not defined.
    const LevelData* ActiveLevel() const;
    // The amount reward `index` of the active level pays for the time left (see `reward`).
    int32_t CalculateRewardAmount(int32_t index);
    // "{0:00}:{1:00}" of the two values.
    static std::string FormatClock(int64_t first, int64_t second);

    static void Reflect(engine::TypeBuilder<TSL_GameController>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    // --- start-up (once, during Awake) ----------------------------------------------------------
    void InitializeController();
    void InitializeScene();
    void InitializeLevel();
    void InitializePlayers();
    void SetupCurrentLevel();
    void ActivateCurrentLevel();
    void ActivateSurvivalMode();
    void ActivateSandboxMode();
    // The character chosen in the menus; a number the scene has no character for is logged and
    // character 1 starts instead.
    void ActivateStartCharacter();
    void DestroySpawnHolder(const LevelData& level);
    void CountObjectives(const LevelData& level);
    void StartLevelTimer(const LevelData& level);
    void ShowBriefing(const std::string& text);
    // The saved level reached (1 without a record).
    int32_t SavedLevel() const;
    // The number of the last level: PlayableLevels, or fewer when fewer levels are defined.
    int32_t LastLevel() const;
    bool IsLastLevel() const { return !Levels.empty() && currentLevel >= LastLevel(); }

    // --- objectives and clocks ------------------------------------------------------------------
    void ActivateObjective();
    void ObjectiveInstruction();
    void GameTimer();
    void SandboxTimer();
    void ActivateSandboxTask();
    void ShowTime(const std::string& text);

    // --- characters -----------------------------------------------------------------------------
    void SwitchControls();
    void ActivatePlayer(int32_t PlayerIndex);
    static void SetObjectPosition(const engine::Ref<engine::Object>& object,
                                  const engine::Ref<engine::Object>& position);

    // --- results --------------------------------------------------------------------------------
    void CheckLevelModeStatus(int32_t ReasonIndex);
    void CheckSurvivalStatus();
    // Counts the current objective as done and fires its event list.
    void CountCurrentObjective(const LevelData& level);
    void FinishLevel(SoundType stinger);
    void SetGameOverReason(int32_t reasonIndex);
    void GiveRewards();
    void SaveRewards(CurrencyTypes RewardType, int32_t rewardAmount);
    // Raises the level reached after a won level and saves the record.
    void UpdateLevel();
    void CloseSettings();
    void ShowDaySummary();
    void ButtonPressedSFX();
    engine::Routine LevelStatusVerified();
    engine::Routine ShowModeResult(bool failed);

    // --- navigation -----------------------------------------------------------------------------
    // False when a change has already begun; otherwise stops the routines and clocks, restores
    // the default time scale, plays the button sound and sets the latch.
    bool BeginLeaving();
    void GoTo(Scenes scene);

    // A result has been reached; later reports are ignored, so a level pays and saves once.
    bool m_resultReached = false;
    engine::ScopedConnection m_onGameInitialized;
    engine::ScopedConnection m_onSettingsClosed;
};

}  // namespace tessel
