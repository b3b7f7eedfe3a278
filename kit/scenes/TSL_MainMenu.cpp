/*
 * Drives the main menu: it shows the buttons the settings and platform allow, starts a game mode,
 * and opens the settings, store, sharing, rating and exit dialogs. Awake connects to the game
 * manager and starts the ads, the signal's handler sets up the buttons, and Start begins the music
 * and fills in the coins. The mode buttons meet in PlayMode, which records the choice in the
 * GameManager for the next scenes before loading. The coins text is a copy of the save record, so
 * it is refreshed after whatever may change the record from here.
 */
#include "kit/scenes/TSL_MainMenu.h"

#include <fmt/format.h>

#include <cstdlib>

#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/StoreReview.h"
#include "engine/ui/Text.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_GameSettings.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/scenes/TSL_SplashScreen.h"
#include "kit/settings/TSLSettings.h"
#include "kit/store/TSL_StoreManager.h"
#include "mediation/AdsManager.h"
#include "mediation/Switchyard.h"

namespace tessel {
namespace {

using quillon::shared::Platforms;
using quillon::shared::SharedUtils;

void Log(const std::string& message, SharedUtils::MessageTypes type) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TSL, type);
}

// Lets the menu leave any of its objects unassigned; a missing one is skipped.
void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->SetActive(active);
}

void ThankForSharing(engine::ShareResult result) {
    // Any other result, such as a cancelled share, ends without a message.
    if (result != engine::ShareResult::Shared) return;
    engine::services().alerts().Show("Share Successfull", "Thank you for sharing our game.", "Ok");
}

}  // namespace

void TSL_MainMenu::Reflect(engine::TypeBuilder<TSL_MainMenu>& type) {
    type.Name("TSL_MainMenu")
        .Field("EnableLoadingScreen", &TSL_MainMenu::EnableLoadingScreen)
        .Field("EnableLevelsMode", &TSL_MainMenu::EnableLevelsMode)
        .Field("LevelsModeScene", &TSL_MainMenu::LevelsModeScene)
        .Field("EnableSandboxMode", &TSL_MainMenu::EnableSandboxMode)
        .Field("SandboxModeScene", &TSL_MainMenu::SandboxModeScene)
        .Field("EnableSurvivalMode", &TSL_MainMenu::EnableSurvivalMode)
        .Field("SurvivalModeScene", &TSL_MainMenu::SurvivalModeScene)
        .Field("MainMenuUI", &TSL_MainMenu::MainMenuUI)
        .Field("CurrentScene", &TSL_MainMenu::CurrentScene)
        .Field("NextScene", &TSL_MainMenu::NextScene)
        .Method("PlayLevelsMode", &TSL_MainMenu::PlayLevelsMode)
        .Method("PlaySurvivalMode", &TSL_MainMenu::PlaySurvivalMode)
        .Method("PlaySandboxMode", &TSL_MainMenu::PlaySandboxMode)
        .Method("OpenSettingsScreen", &TSL_MainMenu::OpenSettingsScreen)
        .Method("OpenGameStore", &TSL_MainMenu::OpenGameStore)
        .Method("ShareGame", &TSL_MainMenu::ShareGame)
        .Method("RateGame", &TSL_MainMenu::RateGame)
        .Method("OpenMoreGames", &TSL_MainMenu::OpenMoreGames)
        .Method("PrivacyDialogue", &TSL_MainMenu::PrivacyDialogue)
        .Method("OpenExitScreen", &TSL_MainMenu::OpenExitScreen)
        .Method("CloseExitScreen", &TSL_MainMenu::CloseExitScreen)
        .Method("ExitGame", &TSL_MainMenu::ExitGame)
        .Method("ConfirmExit", &TSL_MainMenu::ConfirmExit)
        .Method("ResetGame", &TSL_MainMenu::ResetGame)
        .Method("UpdateCoinsText", &TSL_MainMenu::UpdateCoinsText)
        .Method("OpenSocialPage", &TSL_MainMenu::OpenSocialPage, "url");
}

void TSL_MainMenu::Awake() {
    GameManager& manager = GameManager::Instance();
    // The connection has to exist before InitializeGame runs, in case the signal is raised inside
    // that call.
    m_onGameInitialized =
        engine::Connect(manager.OnGameInitialized, [self = engine::Ref<TSL_MainMenu>(this)] {
            if (self) self->InitializeController();
        });
    manager.InitializeGame();
    InitializeAds();
}

void TSL_MainMenu::InitializeAds() {
    switchyard::AdsManager::ShowAds(quillon::shared::PlacementNames::MainMenu);
    switchyard::AdsManager::ShowBanner();
    switchyard::AdsManager::ShowSpotlightVideo();
}

void TSL_MainMenu::InitializeController() {
    // The setup is meant to happen once, so the connection goes before anything else is done.
    m_onGameInitialized.Disconnect();
    SetActive(MainMenuUI.ExitScreen, false);
    SetActive(MainMenuUI.LevelsButton, EnableLevelsMode);
    SetActive(MainMenuUI.SurvivalButton, EnableSurvivalMode);
    SetActive(MainMenuUI.SandboxButton, EnableSandboxMode);
    // These three objects are only ever hidden here, never shown, so on the other platforms they
    // keep the state the scene gives them.
    if (TSLSettings::GetPlatform() == Platforms::UDP) {
        SetActive(MainMenuUI.RateUs, false);
        SetActive(MainMenuUI.MoreGames, false);
        SetActive(MainMenuUI.Share, false);
    }
    // Keeps players of a production build from reaching the button that wipes their progress.
    if (TSLSettings::GetProjectStage() == Stage::PRODUCTION) SetActive(MainMenuUI.Reset, false);
}

void TSL_MainMenu::Start() {
    // Instance() is dereferenced only after this check. The coins below are updated with or
    // without sound.
    if (GameManager::Instance().IsSFXControllerAvailable()) {
        TSL_SFXController& sound = *TSL_SFXController::Instance();
        sound.ResumMusicLoop();
        sound.PlayMusicLoop(SoundType::MenusMusic);
    }
    UpdateCoinsText();
}

void TSL_MainMenu::OnDestroy() {
    // Only the spotlight video is tied to the menu's lifetime; the banner shown in InitializeAds
    // is not hidden here.
    switchyard::AdsManager::HideSpotlightVideo();
}

std::string TSL_MainMenu::FormatCoins(int32_t coins) {
    // Widened before the sign is flipped, because the negative of the smallest int32_t does not
    // fit in 32 bits. At least two digits are shown: 7 gives "07", -5 gives "-05" and 1234 stays
    // "1234".
    const int64_t value = coins;
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

void TSL_MainMenu::UpdateCoinsText() {
    const SaveData* record = SaveData::Instance();
    // With no text object or no record, the text is left as it stands.
    if (!MainMenuUI.coinsText || !record) return;
    MainMenuUI.coinsText->text = FormatCoins(record->Coins);
}

void TSL_MainMenu::PlayLevelsMode() {
    PlayMode(GameMode::LevelMode);
}

void TSL_MainMenu::PlaySurvivalMode() {
    PlayMode(GameMode::SurvivalMode);
}

void TSL_MainMenu::PlaySandboxMode() {
    PlayMode(GameMode::SandboxMode);
}

void TSL_MainMenu::PlayMode(GameMode mode) {
    // The first mode button wins: further taps are dropped before the sound and cannot change the
    // mode while the scene is loading.
    if (StartLoadNextScene) return;
    ButtonPressed();
    StartLoadNextScene = true;
    GameManager& manager = GameManager::Instance();
    manager.SessionStartScene = CurrentScene;
    // Must be set before LoadNextScene, which reads the mode back from the manager to choose the
    // scene.
    manager.CurrentGameMode = mode;
    LoadNextScene();
}

void TSL_MainMenu::LoadNextScene() {
    // NextScene is the fallback for a mode that none of the cases handles.
    Scenes target = NextScene;
    switch (GameManager::Instance().CurrentGameMode) {
        case GameMode::LevelMode:
            target = LevelsModeScene;
            break;
        case GameMode::SurvivalMode:
            target = SurvivalModeScene;
            break;
        case GameMode::SandboxMode:
            target = SandboxModeScene;
            break;
    }
    SceneNavigation::GoTo(target, EnableLoadingScreen);
}

void TSL_MainMenu::OpenSettingsScreen() {
    ButtonPressed();
    TSL_GameSettings* settings = TSL_GameSettings::Instance();
    if (!settings) {
        Log("TSL_GameSettings is not present: OpenSettingsScreen()",
            SharedUtils::MessageTypes::Error);
        return;
    }
    // The menu leaves the time scale alone.
    settings->OpenSettings(false);
}

void TSL_MainMenu::OpenGameStore() {
    ButtonPressed();
    TSL_StoreManager* store = TSL_StoreManager::Instance();
    if (!store) {
        Log(kStoreMissing, SharedUtils::MessageTypes::Warning);
        return;
    }
    // The menu keeps running behind the store; what was bought shows in its coins on closing.
    m_storeClosed = engine::Connect(store->closed, [self = engine::Ref<TSL_MainMenu>(this)] {
        if (self) self->UpdateCoinsText();
    });
    store->OpenStore(false);
}

void TSL_MainMenu::ShareGame() {
    std::string text = runtime().application().productName() + "\n" + kShareMessage;
    std::string link = TSLSettings::GetRateUsURL().value_or("");
    // The callback is a free function that holds nothing of the menu, so the answer may arrive
    // after the menu has been left.
    engine::services().share().Share(std::move(text), std::move(link), ThankForSharing);
}

void TSL_MainMenu::RateGame() {
    // Google and Apple use the platform's own review request, Amazon opens the rating page if
    // there is a URL, and UDP does nothing, in line with its hidden button.
    switch (TSLSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple:
            engine::services().review().RequestReview();
            break;
        case Platforms::Amazon:
            if (auto url = TSLSettings::GetRateUsURL()) runtime().application().OpenURL(*url);
            break;
        case Platforms::UDP:
            break;
    }
}

void TSL_MainMenu::OpenMoreGames() {
    ButtonPressed();
    // With no URL in the settings the tap is heard but nothing opens.
    if (auto url = TSLSettings::GetMoreGamesURL()) runtime().application().OpenURL(*url);
}

// No button sound: the consent form takes over the screen at once.
void TSL_MainMenu::PrivacyDialogue() {
    if (switchyard::Switchyard* mediation = switchyard::Switchyard::Instance())
        mediation->ShowConsentDialogue();
}

void TSL_MainMenu::OpenExitScreen() {
    ButtonPressed();
    SetActive(MainMenuUI.ExitScreen, true);
}

void TSL_MainMenu::CloseExitScreen() {
    ButtonPressed();
    SetActive(MainMenuUI.ExitScreen, false);
}

// Quits without asking. ConfirmExit is the way here that puts a question first.
void TSL_MainMenu::ExitGame() {
    Log("Exit: the game quits", SharedUtils::MessageTypes::Info);
    runtime().application().Quit();
}

void TSL_MainMenu::ConfirmExit() {
    ButtonPressed();
    // Cancel first: the back key answers an alert with its first button.
    engine::services().alerts().Show(
        kExitTitle, kExitMessage,
        {{"Cancel", {}}, {"Exit", [self = engine::Ref<TSL_MainMenu>(this)] {
                              // The alert is answered later, so the menu may be gone; then the
                              // answer has no effect.
                              if (self) self->ExitGame();
                          }}});
}

void TSL_MainMenu::ResetGame() {
    ButtonPressed();
    // Nothing is erased until "Reset" is chosen. Cancel comes first here too, so the back key
    // keeps the progress.
    engine::services().alerts().Show(
        kResetTitle, kResetMessage,
        {{"Cancel", {}}, {"Reset", [self = engine::Ref<TSL_MainMenu>(this)] {
                              if (self) self->ResetProgress();
                          }}});
}

void TSL_MainMenu::ResetProgress() {
    TSL_SaveSystem::ResetProgress();
    // A fresh record has no characters; without them no character could be chosen until the
    // next start, so the first one is unlocked again as the splash does.
    if (SaveData* record = SaveData::Instance()) {
        // Has to come between the reset and the save, so the stored record already holds the
        // unlocked first character.
        TSL_SplashScreen::SizeUnlockList(record->PlayersData, TSLSettings::GetTotalPlayers());
        TSL_SaveSystem::SaveProgress();
    }
    // Last, because the text still shows the coins from before the reset.
    UpdateCoinsText();
}

void TSL_MainMenu::OpenSocialPage(const std::string& url) {
    ButtonPressed();
    runtime().application().OpenURL(url);
}

void TSL_MainMenu::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

}  // namespace tessel
