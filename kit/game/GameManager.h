#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/game/IGameController.h"

namespace tessel {

// The cross-scene state of the game and the one door through which gameplay code reports to
// the gameplay scene's controller. A plain object, one per runtime, created on first access to
// Instance(), which also sets up the process-wide services (kit settings, fade overlay,
// mediation object). Scene controllers write their choices here before they leave. Main thread.
class GameManager {
public:
    using onGameInitialized = engine::Signal<>;

    static constexpr const char* kGameControllerTag = "GameController";

    // Run by InitializeGame(), in subscription order. Scene controllers subscribe once and
    // remove their own handler first thing when it runs (a one-shot notification).
    onGameInitialized OnGameInitialized;

    // One-based. Written by level selection and by the game controller.
    int32_t CurrentLevel = 1;
    // One-based current sandbox task; 0 until the first has been chosen.
    int32_t SandboxLevel = 0;
    // One-based character and weapon chosen in the selection screens.
    int32_t CurrentPlayer = 1;
    int32_t CurrentWeapon = 1;
    // Objectives still to complete in the current level.
    int32_t Objectives = 1;
    // The scene the gameplay scene was entered from; GamePlay means it was started directly.
    Scenes SessionStartScene = Scenes::GamePlay;
    // What the loading screen loads next.
    Scenes NextSceneToLoad = Scenes::SplashScreen;
    GameMode CurrentGameMode = GameMode::LevelMode;
    GameState CurrentGameState = GameState::None;
    // The gameplay scene's controller (a component implementing IGameController), registered by
    // InitializeGC(). Non-owning; empty once that scene is gone.
    engine::Ref<engine::Component> GC;

    // The instance of this runtime, created with the defaults above on first use.
    static GameManager& Instance();
    // True once Instance() has created this runtime's manager.
    static bool Exists();

    // Loads the save file into a new SaveData the first time, then runs OnGameInitialized.
    void InitializeGame();
    // Applies the kit settings, creates the "FadeSystem" and "BackKey" objects and, when no
    // mediation object exists, the "Switchyard" one. Run once by Instance().
    void CreateGameObjects();
    // True while the kit's sound controller exists; callers play nothing otherwise.
    bool IsSFXControllerAvailable() const;
    // Registers the controller on the object tagged "GameController" (GC stays empty without).
    void InitializeGC();
    // The registered controller; null (with an error logged) when there is none.
    IGameController* Controller() const;

    // --- reports, forwarded to the registered controller ---------------------------------------
    // Counts one objective down (not below 0) and asks the controller to check the level.
    void ObjectiveComplete();
    // The first loss is reported; later ones are warned about until the state changes.
    void GameLoose(int32_t reasonIndex);
    void TaskComplete();
    // The first day-over is reported; later ones are warned about until the state changes.
    void DayComplete();
    void SwitchPlayer(int32_t index, bool active);
    void PauseTimer() { CurrentGameState = GameState::GamePaused; }
    void ResumeTimer() { CurrentGameState = GameState::GameResumed; }

private:
    IGameController* RequireController(const char* report) const;
};

}  // namespace tessel
