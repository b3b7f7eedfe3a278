#pragma once

#include "core/SingletonPersistent.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "engine/routine/Routine.h"
#include "kit/game/GameEnums.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace engine

namespace tessel {

// The kit's sound controller: one looping music source and one single-sound source routed
// through a mixer whose "MusicVolume" and "SFXVolume" it sets, the menu and gameplay loops with a
// fading switch between them, and one-shots by SoundType. A process-wide single instance placed
// in the first scene; callers ask GameManager::IsSFXControllerAvailable() before using it.
class TSL_SFXController : public quillon::shared::SingletonPersistent<TSL_SFXController> {
public:
    enum class FadeType : int32_t { In = 0, Out = 1 };

    static constexpr const char* kMusicParameter = "MusicVolume";
    static constexpr const char* kSFXParameter = "SFXVolume";

    // [seconds, real time] each half of a music switch [Limit: > 0; 0 switches at once].
    float SoundFadeDuration = 0.5f;
    engine::AssetRef<engine::AudioClip> SplashScreen;
    engine::AssetRef<engine::AudioClip> MenusMusic;
    engine::AssetRef<engine::AudioClip> GamePlayMusic;
    // [0…1] music source volume of the menu loop.
    float MenusMusicVolume = 1.0f;
    // [0…1] the target of every music fade, whichever clip is switched to.
    float GamePlayVolume = 1.0f;
    engine::AssetRef<engine::AudioClip> LevelComplete;
    engine::AssetRef<engine::AudioClip> LevelFailed;
    engine::AssetRef<engine::AudioClip> CountDown;
    engine::AssetRef<engine::AudioClip> ButtonPress;
    engine::AssetRef<engine::AudioClip> VirtualItemPurchase;
    engine::Ref<engine::AudioSource> BGAudioSource;
    engine::Ref<engine::AudioSource> SFXAudioSource;
    engine::AssetRef<engine::AudioMixer> SoundMixer;
    // The menu loop is playing.
    bool Initialized = false;

    void Initialize() { LoadDefaultVolumes(); }
    // Puts the saved volumes into the mixer.
    void LoadDefaultVolumes();
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    // GamePlayMusic: switches the clip and plays. MenusMusic: starts the menu loop unless it
    // already plays. Other values do nothing.
    void PlayMusicLoop(SoundType audioType);
    void PauseMusicLoop();
    void ResumMusicLoop();
    void StopMusicLoop();
    void CrossFadeMusicLoop(SoundType audioType);
    // Plays the clip of `audioType` on the single-sound source, cutting off the previous one.
    void PlaySingleSFX(SoundType audioType);
    // Starts the music switch: fades the music volume over `timer` seconds of real time; an Out
    // pass then puts `audio` on the music source and fades it In. Switches requested while one
    // runs run side by side, the later one winning each step.
    engine::RoutineHandle FadeSwitchAudio(float timer, FadeType fadeType,
                                          engine::AssetRef<engine::AudioClip> audio);

    // The clip a one-shot of `audioType` plays; empty for the music values.
    engine::AssetRef<engine::AudioClip> ClipFor(SoundType audioType) const;

    // Bindable forms taking the enumeration's number.
    void PlayMusicLoopByIndex(int audioType) { PlayMusicLoop(static_cast<SoundType>(audioType)); }
    void PlaySingleSFXByIndex(int audioType) { PlaySingleSFX(static_cast<SoundType>(audioType)); }

    static void Reflect(engine::TypeBuilder<TSL_SFXController>& type);

private:
    engine::Routine FadeSwitchRoutine(float timer, FadeType fadeType,
                                      engine::AssetRef<engine::AudioClip> audio);
    void SetMixer(const char* parameter, float volume);
    void SetMusicSourceVolume(float volume);
    void PlayOnMusicSource(const engine::AssetRef<engine::AudioClip>& clip);
};

}  // namespace tessel
