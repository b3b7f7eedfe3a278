#include "kit/scenes/FadeSystem.h"

#include <fmt/format.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/KitLog.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {
void FadeSystem::Reflect(engine::TypeBuilder<FadeSystem>& type) {
    type.Name("FadeSystem")
        .Field("fadeSpeed", &FadeSystem::fadeSpeed)
        .Method("LoadScene", &FadeSystem::LoadScene, "sceneName");
}

void FadeSystem::Initialize(engine::Transform& parent) {
    if (fadeCanvasGroup) return;
    auto* fader = runtime().resources().Load<engine::Template>(kFaderPath);
    if (!fader) {
        LogError(fmt::format(
            "FadeSystem: no overlay template at '{}'; scenes change without a fade", kFaderPath));
        return;
    }
    engine::Object& overlay = engine::Instantiate(*fader, &parent);
    fadeCanvasGroup = overlay.GetComponentInChildren<engine::CanvasGroup>(true);
    if (!fadeCanvasGroup) {
        LogError(std::string("FadeSystem: ") + fader->file() +
                 " has no CanvasGroup; scenes change without a fade");
        return;
    }
    fadeCanvasGroup->alpha = 1.0f;
    fadeSpeed = TSLSettings::GetFadeSpeed();
    ToggleCanvasGroup(true);
    // Real time, like every other fade: a scene that slows the game at once (the gameplay
    // briefing runs at a time scale of 0.01) would otherwise stay dark and untouchable.
    ClearOverlay();
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    std::string target = sceneName.empty() ? _sceneName : sceneName;
    if (!runtime().sceneManager().SceneExists(target)) {
        LogError("FadeSystem: scene '" + target + "' does not exist; staying in this scene");
        return;
    }
    if (!BeginChange(target)) return;
    _sceneName = target;
    if (!TSLSettings::EnableFadeTransition() || !fadeCanvasGroup) {
        LoadPendingScene();
        return;
    }
    FadeOutThen(&FadeSystem::LoadPendingScene);
}

void FadeSystem::LoadSceneAsync(std::shared_ptr<engine::AsyncOperation> scene) {
    if (!scene || scene->failed()) {
        LogError("FadeSystem: no scene load to activate; staying in this scene");
        return;
    }
    if (!BeginChange(scene->sceneName())) return;
    op = std::move(scene);
    _sceneName = op->sceneName();
    if (!TSLSettings::EnableFadeTransition() || !fadeCanvasGroup) {
        ActivatePendingOperation();
        return;
    }
    FadeOutThen(&FadeSystem::ActivatePendingOperation);
}

bool FadeSystem::BeginChange(const std::string& target) {
    if (isChanging()) {
        LogWarning("FadeSystem: change to '" + target + "' ignored, the change to '" + _sceneName +
                   "' is under way");
        return false;
    }
    // A change asked for while the last scene fades in takes over from the current opacity.
    m_fade.Kill();
    m_sceneLoaded = engine::Connect(
        runtime().sceneManager().sceneLoaded,
        [self = engine::Ref<FadeSystem>(this)](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (self) self->OnLoadSceneCompleted(scene, mode);
        });
    return true;
}

void FadeSystem::FadeOutThen(void (FadeSystem::*next)()) {
    m_phase = Phase::FadingOut;
    ToggleCanvasGroup(true);
    m_fade = engine::Tween::Alpha(*fadeCanvasGroup, 1.0f, fadeSpeed)
                 .SetUnscaled()
                 .OnComplete([self = engine::Ref<FadeSystem>(this), next] {
                     if (self) (self.get()->*next)();
                 });
}

void FadeSystem::LoadPendingScene() {
    m_phase = Phase::Loading;
    runtime().sceneManager().LoadScene(_sceneName);
    WatchForFailedLoad();
}

void FadeSystem::ActivatePendingOperation() {
    m_phase = Phase::Loading;
    if (op) op->allowSceneActivation = true;
    WatchForFailedLoad();
}

void FadeSystem::WatchForFailedLoad() {
    m_watch = StartRoutine(RecoverIfNotLoaded(op));
}

// A scene whose file turns out malformed never reports loaded; without this the overlay would
// stay black and swallow every touch.
engine::Routine FadeSystem::RecoverIfNotLoaded(std::shared_ptr<engine::AsyncOperation> operation) {
    // The parameter keeps the load alive; the predicate only looks at it (a capturing copy in
    // an awaited temporary is released twice by some compilers).
    const engine::AsyncOperation* load = operation.get();
    if (load) {
        co_await engine::WaitUntil([load] { return load->isDone(); });
    } else {
        // A load asked for outside the frame loop is carried out at the end of the next frame.
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
    if (m_phase != Phase::Loading) co_return;
    LogError("FadeSystem: scene '" + _sceneName + "' failed to load; staying in this scene");
    m_sceneLoaded.Disconnect();
    op.reset();
    _sceneName.clear();
    FadeIn();
}

void FadeSystem::OnLoadSceneCompleted(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    // Additive loads of other scenes are not this change.
    if (scene.name() != _sceneName) return;
    m_sceneLoaded.Disconnect();
    StopRoutine(m_watch);
    op.reset();
    _sceneName.clear();
    FadeIn();
}

void FadeSystem::FadeIn() {
    if (!fadeCanvasGroup || !TSLSettings::EnableFadeTransition()) {
        if (fadeCanvasGroup) {
            fadeCanvasGroup->alpha = 0.0f;
            ToggleCanvasGroup(false);
        }
        m_phase = Phase::Idle;
        return;
    }
    ClearOverlay();
}

void FadeSystem::ClearOverlay() {
    m_phase = Phase::FadingIn;
    m_fade = engine::Tween::Alpha(*fadeCanvasGroup, 0.0f, fadeSpeed)
                 .SetUnscaled()
                 .OnComplete([self = engine::Ref<FadeSystem>(this)] {
                     if (!self) return;
                     self->ToggleCanvasGroup(false);
                     self->m_phase = Phase::Idle;
                 });
}

void FadeSystem::ToggleCanvasGroup(bool state) {
    if (!fadeCanvasGroup) return;
    fadeCanvasGroup->interactable = state;
    fadeCanvasGroup->blocksRaycasts = state;
}

}  // namespace tessel
