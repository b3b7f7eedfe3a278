/*
 * Drives two audio sources and one mixer. Stored or user-chosen volumes go to the mixer
 * parameters, while loops and fades change only the music source's own volume, so a fade never
 * overwrites the player's setting. Initialized is the shared latch that lets repeated requests for
 * the menu loop pass without restarting it. A music switch runs as a routine in two passes: Out
 * ends by changing the clip and starting the In pass.
 */
#include "kit/scenes/TSL_SFXController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "kit/KitLog.h"
#include "kit/save/SaveData.h"

namespace tessel {
// The two play methods are bound through their ByIndex forms, which take a plain int, under the
// names of the enum versions. Initialized is left out because it is runtime state.
void TSL_SFXController::Reflect(engine::TypeBuilder<TSL_SFXController>& type) {
    type.Name("TSL_SFXController")
        .Field("SoundFadeDuration", &TSL_SFXController::SoundFadeDuration)
        .Field("SplashScreen", &TSL_SFXController::SplashScreen)
        .Field("MenusMusic", &TSL_SFXController::MenusMusic)
        .Field("GamePlayMusic", &TSL_SFXController::GamePlayMusic)
        .Field("MenusMusicVolume", &TSL_SFXController::MenusMusicVolume)
        .Field("GamePlayVolume", &TSL_SFXController::GamePlayVolume)
        .Field("LevelComplete", &TSL_SFXController::LevelComplete)
        .Field("LevelFailed", &TSL_SFXController::LevelFailed)
        .Field("CountDown", &TSL_SFXController::CountDown)
        .Field("ButtonPress", &TSL_SFXController::ButtonPress)
        .Field("VirtualItemPurchase", &TSL_SFXController::VirtualItemPurchase)
        .Field("BGAudioSource", &TSL_SFXController::BGAudioSource)
        .Field("SFXAudioSource", &TSL_SFXController::SFXAudioSource)
        .Field("SoundMixer", &TSL_SFXController::SoundMixer)
        .Method("Initialize", &TSL_SFXController::Initialize)
        .Method("LoadDefaultVolumes", &TSL_SFXController::LoadDefaultVolumes)
        .Method("SetMusicVolume", &TSL_SFXController::SetMusicVolume, "volume")
        .Method("SetSFXVolume", &TSL_SFXController::SetSFXVolume, "volume")
        .Method("PlayMusicLoop", &TSL_SFXController::PlayMusicLoopByIndex, "audioType")
        .Method("PlaySingleSFX", &TSL_SFXController::PlaySingleSFXByIndex, "audioType")
        .Method("PauseMusicLoop", &TSL_SFXController::PauseMusicLoop)
        .Method("ResumMusicLoop", &TSL_SFXController::ResumMusicLoop)
        .Method("StopMusicLoop", &TSL_SFXController::StopMusicLoop);
}

// Needs the progress record to be loaded, which is why the splash screen calls it only once the
// game manager reports that it is initialized.
void TSL_SFXController::LoadDefaultVolumes() {
    const SaveData* record = SaveData::Instance();
    if (!record) {
        LogError("TSL_SFXController: no progress record loaded; the mixer keeps its volumes");
        return;
    }
    SetMixer(kMusicParameter, record->MusicVolume);
    SetMixer(kSFXParameter, record->SFXVolume);
}

// Changes the mixer only; the saved record is not written, so a caller that wants the volume kept
// must store it as well.
void TSL_SFXController::SetMusicVolume(float volume) {
    SetMixer(kMusicParameter, volume);
}

void TSL_SFXController::SetSFXVolume(float volume) {
    SetMixer(kSFXParameter, volume);
}

void TSL_SFXController::SetMixer(const char* parameter, float volume) {
    engine::AudioMixer* mixer = SoundMixer.get();
    if (!mixer) {
        LogError("TSL_SFXController '" + path() + "': no SoundMixer, " + parameter + " not set");
        return;
    }
    mixer->SetFloat(parameter, volume);
}

void TSL_SFXController::PlayMusicLoop(SoundType audioType) {
    if (audioType == SoundType::GamePlayMusic) {
        PlayOnMusicSource(GamePlayMusic);
    } else if (audioType == SoundType::MenusMusic && !Initialized) {
        Initialized = true;
        // Set explicitly because an earlier fade leaves the source at GamePlayVolume.
        SetMusicSourceVolume(MenusMusicVolume);
        PlayOnMusicSource(MenusMusic);
    }
}

// Leaves Initialized and the clip alone, so ResumMusicLoop can continue the same loop.
void TSL_SFXController::PauseMusicLoop() {
    if (BGAudioSource) BGAudioSource->Pause();
}

void TSL_SFXController::ResumMusicLoop() {
    if (BGAudioSource) BGAudioSource->UnPause();
}

void TSL_SFXController::StopMusicLoop() {
    // Clearing the latch lets the next MenusMusic request start the loop again.
    Initialized = false;
    if (BGAudioSource) BGAudioSource->Stop();
}

void TSL_SFXController::CrossFadeMusicLoop(SoundType audioType) {
    engine::AssetRef<engine::AudioClip> clip;
    if (audioType == SoundType::GamePlayMusic) {
        // The menu loop is about to be replaced, so a later PlayMusicLoop(MenusMusic) must be
        // allowed to start it afresh.
        Initialized = false;
        clip = GamePlayMusic;
    } else if (audioType == SoundType::MenusMusic) {
        clip = MenusMusic;
    }
    FadeSwitchAudio(SoundFadeDuration, FadeType::Out, clip);
}

engine::AssetRef<engine::AudioClip> TSL_SFXController::ClipFor(SoundType audioType) const {
    switch (audioType) {
        case SoundType::GameSplash:
            return SplashScreen;
        case SoundType::LevelComplete:
            return LevelComplete;
        case SoundType::LevelFailed:
            return LevelFailed;
        case SoundType::ButtonPressed:
            return ButtonPress;
        case SoundType::CountDown:
            return CountDown;
        case SoundType::VirtualItemPurchased:
            return VirtualItemPurchase;
        // The music values are listed rather than covered by a default, so a compiler can warn
        // when a new SoundType is not handled. They share the empty result with out-of-range
        // numbers cast by PlaySingleSFXByIndex.
        case SoundType::MenusMusic:
        case SoundType::GamePlayMusic:
            break;
    }
    return {};
}

void TSL_SFXController::PlaySingleSFX(SoundType audioType) {
    engine::AssetRef<engine::AudioClip> clip = ClipFor(audioType);
    if (clip.empty() || !SFXAudioSource) return;
    SFXAudioSource->clip = clip;
    SFXAudioSource->Play();
}

// The returned handle covers only the pass started here. The In pass that follows an Out gets a
// handle of its own, which the routine discards.
engine::RoutineHandle TSL_SFXController::FadeSwitchAudio(
    float timer, FadeType fadeType, engine::AssetRef<engine::AudioClip> audio) {
    return StartRoutine(FadeSwitchRoutine(timer, fadeType, std::move(audio)));
}

// audio is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension.
engine::Routine TSL_SFXController::FadeSwitchRoutine(float timer, FadeType fadeType,
                                                     engine::AssetRef<engine::AudioClip> audio) {
    const float start = fadeType == FadeType::In ? 0.0f : 1.0f;
    // A zero duration would never advance; it switches in one step instead.
    const float step = timer > 0.0f ? 1.0f / timer : 0.0f;
    // Starting at 2 is past the loop's limit of 1, so with no duration the loop is skipped and the
    // volume is set directly below it.
    float i = timer > 0.0f ? 0.0f : 2.0f;
    SetMusicSourceVolume(start);
    while (i <= 1.0f) {
        // Unscaled time keeps the fade moving while the game's time scale is zero.
        const auto frame = static_cast<float>(runtime().time().unscaledDeltaTime());
        i += step * frame;
        // The clamp absorbs the last step's overshoot, such as i = 1.02. For an In pass with
        // GamePlayVolume 0.8, i = 0.5 gives 0 + 0.5 * 0.8 = 0.4.
        SetMusicSourceVolume(start + std::clamp(i, 0.0f, 1.0f) * (GamePlayVolume - start));
        co_await engine::WaitRealtime(step * frame);
    }
    SetMusicSourceVolume(GamePlayVolume);
    // Only Out changes the clip and chains another pass; In ends here, which stops the recursion.
    // The second pass uses SoundFadeDuration, not the timer given to the first.
    if (fadeType == FadeType::Out) {
        PlayOnMusicSource(audio);
        FadeSwitchAudio(SoundFadeDuration, FadeType::In, audio);
    }
}

// Silent without a source, unlike PlayOnMusicSource, because a fade calls it on every step and
// would flood the log.
void TSL_SFXController::SetMusicSourceVolume(float volume) {
    if (BGAudioSource) BGAudioSource->volume = volume;
}

void TSL_SFXController::PlayOnMusicSource(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!BGAudioSource) {
        LogError("TSL_SFXController '" + path() + "': no BGAudioSource, music not played");
        return;
    }
    BGAudioSource->clip = clip;
    BGAudioSource->Play();
}

}  // namespace tessel
