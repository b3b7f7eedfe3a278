#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/game/MainMenu_UI.h"

namespace tessel {

// Controller of the main menu: picks the game mode and moves on to that mode's first scene
// (once per visit), and carries the side actions bound to the menu's buttons: settings, store,
// share, rate, more games, privacy, exit and the development reset of the progress.
class TSL_MainMenu : public engine::Component {
public:
    bool EnableLoadingScreen = false;
    bool EnableLevelsMode = false;
    Scenes LevelsModeScene = Scenes::GamePlay;
    bool EnableSandboxMode = false;
    Scenes SandboxModeScene = Scenes::GamePlay;
    bool EnableSurvivalMode = false;
    Scenes SurvivalModeScene = Scenes::GamePlay;
    MainMenu_UI MainMenuUI;
    // Latch: a mode has been chosen.
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::MainMenu;
    // Target for a mode without a scene of its own.
    Scenes NextScene = Scenes::MainMenu;

    static constexpr const char* kShareMessage = " Get this game now , It is awesome !";
    static constexpr const char* kStoreMissing =
        "TSL_StoreManager is not present in the scene or it is disabled: OpenGameStore()";
    static constexpr const char* kResetTitle = "Reset progress?";
    static constexpr const char* kResetMessage =
        "All coins, levels, characters and weapons will be lost.";
    static constexpr const char* kExitTitle = "Exit game?";
    static constexpr const char* kExitMessage = "Your progress is saved.";

    void PlayLevelsMode();
    void PlaySurvivalMode();
    void PlaySandboxMode();
    void OpenSettingsScreen();
    void OpenGameStore();
    void ShareGame();
    void RateGame();
    void OpenMoreGames();
    void PrivacyDialogue();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    // The back key on the menu: asks with the alert dialog, and "Exit" quits.
    void ConfirmExit();
    // Asks before wiping the progress; the menu then shows the fresh record's coins.
    void ResetGame();
    void UpdateCoinsText();
    // Opens a social page authored on its button.
    void OpenSocialPage(const std::string& url);

    // The coins as the menu shows them: at least two digits ("07", "123").
    static std::string FormatCoins(int32_t coins);

    static void Reflect(engine::TypeBuilder<TSL_MainMenu>& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeController();
    void InitializeAds();
    void PlayMode(GameMode mode);
    void LoadNextScene();
    void ButtonPressed();
    void ResetProgress();

    engine::ScopedConnection m_onGameInitialized;
    engine::ScopedConnection m_storeClosed;
};

}  // namespace tessel
