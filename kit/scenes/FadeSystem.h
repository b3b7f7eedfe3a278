#pragma once

#include <memory>
#include <string>

#include "core/SingletonPersistent.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class AsyncOperation;
class CanvasGroup;
class Scene;
class Transform;
enum class LoadSceneMode;
}  // namespace engine

namespace tessel {

// The process-wide fade overlay through which every scene change goes: it fades to black on
// real time (so a paused game still fades), changes the scene and fades back in, blocking
// touches meanwhile. The game manager creates it on first use and calls Initialize once.
//
// One change at a time: a request made while the screen is fading out or the new scene is
// loading is refused with a warning, so a double tap never loads two scenes. A request made
// while the new scene fades in takes over from the current opacity.
class FadeSystem : public quillon::shared::SingletonPersistent<FadeSystem> {
public:
    static constexpr const char* kFaderPath = "Prefabs/Fader";

    enum class Phase { Idle, FadingOut, Loading, FadingIn };

    // The overlay, from the "Prefabs/Fader" template.
    engine::Ref<engine::CanvasGroup> fadeCanvasGroup;
    // Scene being changed to; cleared once it has loaded.
    std::string _sceneName;
    // [seconds] one fade; replaced by the kit settings' fade speed at initialisation.
    float fadeSpeed = 1.0f;
    // A held-back load waiting for the fade-out, if any.
    std::shared_ptr<engine::AsyncOperation> op;

    // Creates the overlay once (a second call does nothing) and fades it out on game time.
    void Initialize(engine::Transform& parent);
    // Fades out, replaces the current scene with `sceneName`, fades in. An unknown scene is
    // refused with an error before anything fades.
    void LoadScene(const std::string& sceneName);
    // Fades out, then lets `scene` (a load started with activation held back) activate.
    void LoadSceneAsync(std::shared_ptr<engine::AsyncOperation> scene);

    Phase phase() const { return m_phase; }
    // A change has been asked for and its scene has not loaded yet.
    bool isChanging() const { return m_phase == Phase::FadingOut || m_phase == Phase::Loading; }

    static void Reflect(engine::TypeBuilder<FadeSystem>& type);

private:
    // False (after a warning) when a change is under way.
    bool BeginChange(const std::string& target);
    void FadeOutThen(void (FadeSystem::*next)());
    void LoadPendingScene();
    void ActivatePendingOperation();
    void WatchForFailedLoad();
    engine::Routine RecoverIfNotLoaded(std::shared_ptr<engine::AsyncOperation> operation);
    void OnLoadSceneCompleted(engine::Scene& scene, engine::LoadSceneMode mode);
    void FadeIn();
    // Fades the overlay to clear on real time, then lets touches through.
    void ClearOverlay();
    void ToggleCanvasGroup(bool state);

    Phase m_phase = Phase::Idle;
    engine::TweenHandle m_fade;
    engine::ScopedConnection m_sceneLoaded;
    engine::RoutineHandle m_watch;
};

}  // namespace tessel
