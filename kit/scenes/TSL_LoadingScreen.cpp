/*
 * Loads the next scene in the background and decides when to switch to it. Start makes the
 * request, Update feeds its progress to StepBar each frame, and the one time StepBar returns true
 * the routine SwitchAfterDelay takes over. The shared Async operation runs through all three
 * steps.
 */
#include "kit/scenes/TSL_LoadingScreen.h"

#include <algorithm>

#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "kit/game/GameManager.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/TSL_SFXController.h"
#include "mediation/AdsManager.h"

namespace tessel {

void TSL_LoadingScreen::Reflect(engine::TypeBuilder<TSL_LoadingScreen>& type) {
    type.Name("TSL_LoadingScreen")
        .Field("DelayTime", &TSL_LoadingScreen::DelayTime)
        .Field("LoadingType", &TSL_LoadingScreen::LoadingType)
        .Field("LoadingBar", &TSL_LoadingScreen::LoadingBar)
        .Field("LoadingBarFill", &TSL_LoadingScreen::LoadingBarFill)
        .Field("LoadingIcon", &TSL_LoadingScreen::LoadingIcon);
}

void TSL_LoadingScreen::Start() {
    if (!LoadingBarFill)
        quillon::shared::SharedUtils::Log("TSL_LoadingScreen '" + path() +
                                              "': LoadingBarFill is not set; loading goes on "
                                              "without the bar",
                                          quillon::shared::SharedUtils::MessageSource::TSL,
                                          quillon::shared::SharedUtils::MessageTypes::Error);
    ShowLoadingType();
    Async =
        runtime().sceneManager().LoadSceneAsync(SceneName(GameManager::Instance().NextSceneToLoad));
    // Set right after the request, so the new scene cannot take over while the bar is still
    // filling.
    Async->allowSceneActivation = false;
    switchyard::AdsManager::ShowMRECBanner();
}

void TSL_LoadingScreen::ShowLoadingType() {
    if (LoadingBar) LoadingBar->SetActive(false);
    if (LoadingIcon) LoadingIcon->SetActive(false);
    if (LoadingBarFill) LoadingBarFill->SetFillAmount(0.0f);
    engine::Ref<engine::Object> shown =
        LoadingType == LoadingTypes::Icon ? LoadingIcon : LoadingBar;
    if (shown) shown->SetActive(true);
}

void TSL_LoadingScreen::Update() {
    // After the switch has begun this keeps running until the load is done; LevelLoadComplete
    // stops a second routine from starting.
    if (!Async || Async->isDone()) return;
    if (StepBar(Async->progress(), static_cast<float>(runtime().time().deltaTime())))
        StartRoutine(SwitchAfterDelay(DelayTime));
}

bool TSL_LoadingScreen::StepBar(float loadProgress, float deltaTime) {
    // Closes a share of the gap each frame. With the load already at 0.9, going from -1 to 0.8
    // takes about three seconds. The clamp makes a very long frame land on the target instead of
    // overshooting.
    progress += (loadProgress - progress) * std::clamp(deltaTime, 0.0f, 1.0f);
    float fill = ShownFill();
    if (fill < kFollowLimit) {
        SetShownFill(progress);
        return false;
    }
    if (fill != 1.0f) {
        // Now independent of the load: at 0.8 a frame of 0.02 s adds a tenth of the remaining 0.2,
        // giving 0.82. Since this only approaches 1, kFullEnough counts as full.
        fill += (1.0f - fill) * std::clamp(deltaTime * kEaseRate, 0.0f, 1.0f);
        SetShownFill(fill);
    }
    if (ShownFill() >= kFullEnough && loadProgress >= kReadyProgress && !LevelLoadComplete) {
        LevelLoadComplete = true;
        return true;
    }
    return false;
}

float TSL_LoadingScreen::ShownFill() const {
    return LoadingBarFill ? LoadingBarFill->fillAmount() : m_fill;
}

void TSL_LoadingScreen::SetShownFill(float fill) {
    m_fill = std::clamp(fill, 0.0f, 1.0f);
    if (LoadingBarFill) LoadingBarFill->SetFillAmount(fill);
}

engine::Routine TSL_LoadingScreen::SwitchAfterDelay(float delay) {
    co_await engine::Wait(delay);
    GameManager& manager = GameManager::Instance();
    // The music changes only on the way into gameplay; for other scenes it is left as it is.
    if (manager.NextSceneToLoad == Scenes::GamePlay && manager.IsSFXControllerAvailable()) {
        TSL_SFXController& sound = *TSL_SFXController::Instance();
        sound.Initialized = false;
        sound.FadeSwitchAudio(sound.SoundFadeDuration, TSL_SFXController::FadeType::Out,
                              sound.GamePlayMusic);
    }
    switchyard::AdsManager::HideMRECBanner();
    if (FadeSystem* fade = FadeSystem::Instance()) {
        // Activation is not allowed here on this path; that is left to the fade system, which
        // receives the operation.
        fade->LoadSceneAsync(Async);
    } else {
        quillon::shared::SharedUtils::Log(
            "FadeSystem is not available: the loaded scene is shown at once",
            quillon::shared::SharedUtils::MessageSource::TSL,
            quillon::shared::SharedUtils::MessageTypes::Error);
        Async->allowSceneActivation = true;
    }
}

}  // namespace tessel
