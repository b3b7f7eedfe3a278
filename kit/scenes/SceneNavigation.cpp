/*
 * Moves from one scene to another through the fade system, at most once per latch. Next and Back
 * test and set the caller's latch, then end in ChangeScene, Next by way of GoTo, which can put the
 * loading screen in between. The latch belongs to the calling screen; the target and session start
 * scenes are left in the game manager.
 */
#include "kit/scenes/SceneNavigation.h"

#include "core/SharedUtils.h"
#include "kit/game/GameManager.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/TSL_SFXController.h"

namespace tessel {

void SceneNavigation::PlayButtonSound() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    TSL_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}

void SceneNavigation::GoTo(Scenes target, bool enableLoadingScreen) {
    if (enableLoadingScreen) {
        // Stored before the change, because the loading screen is the scene being loaded and the
        // real target is recorded nowhere else here.
        GameManager::Instance().NextSceneToLoad = target;
        ChangeScene(Scenes::LoadingScreen);
    } else {
        ChangeScene(target);
    }
}

void SceneNavigation::ChangeScene(Scenes scene) {
    // The game manager creates the fade system on first use.
    GameManager::Instance();
    FadeSystem* fade = FadeSystem::Instance();
    if (!fade) {
        quillon::shared::SharedUtils::Log(
            "FadeSystem is not available: cannot change to " + SceneName(scene),
            quillon::shared::SharedUtils::MessageSource::TSL,
            quillon::shared::SharedUtils::MessageTypes::Error);
        return;
    }
    fade->LoadScene(SceneName(scene));
}

bool SceneNavigation::Next(bool& latch, Scenes currentScene, Scenes nextScene,
                           bool enableLoadingScreen, const std::function<void()>& storeChoice) {
    if (latch) return false;
    PlayButtonSound();
    // Set before the callback and the scene change run, so a press arriving during either is
    // turned away.
    latch = true;
    // The default argument is an empty std::function, and calling one throws.
    if (storeChoice) storeChoice();
    GameManager::Instance().SessionStartScene = currentScene;
    GoTo(nextScene, enableLoadingScreen);
    return true;
}

bool SceneNavigation::Back(bool& latch, Scenes target) {
    if (latch) return false;
    PlayButtonSound();
    latch = true;
    ChangeScene(target);
    return true;
}

Scenes SceneNavigation::SelectionBackTarget(GameMode mode, Scenes previousScene) {
    return mode == GameMode::LevelMode ? previousScene : Scenes::MainMenu;
}

}  // namespace tessel
