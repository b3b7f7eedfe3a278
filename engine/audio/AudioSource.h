#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/resources/AssetRef.h"

namespace engine {

class AudioClip;
class AudioMixer;
template <typename T>
class TypeBuilder;

// Plays a main clip (Play, Pause, UnPause, Stop) and any number of one-shots over it. Playback
// runs on real time, so sounds go on while the time scale is 0 (a paused game still clicks).
// The AudioSystem advances every playing source once a frame after LateUpdate; a clip that is
// not looping stops being played once its length has passed. Disabling the component,
// deactivating or destroying its object stops everything it plays.
class AudioSource : public Component {
public:
    static void Reflect(TypeBuilder<AudioSource>& type);

    AssetRef<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    bool mute = false;
    float volume = 1.0f;  // [linear gain, 0…1]
    float pitch = 1.0f;   // [playback speed, 0…3]; 0 holds playback still
    // Keeps playing while AudioListener::pause is set (for menus shown over a paused game).
    bool ignoreListenerPause = false;
    // The mixer group the source plays through; no mixer: straight to the listener.
    AssetRef<AudioMixer> outputMixer;
    std::string outputGroup;

    // Starts `clip` from the beginning, restarting it if it plays; one-shots go on.
    void Play();
    // Holds the main clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Ends the main clip and every one-shot.
    void Stop();
    // Plays `sound` once over whatever already plays, at volume × volumeScale. The one-shot
    // does not loop and is unaffected by Play and by changing `clip`.
    void PlayOneShot(const AudioClip* sound, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& sound, float volumeScale = 1.0f);

    // The main clip or a one-shot is sounding (not paused by the source; a listener pause leaves
    // it true, as the source will resume by itself).
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    // [seconds of clip time] of the main clip; 0 when stopped.
    double time() const;
    // Seeks the main clip; clamped to its length.
    void SetTime(double seconds);
    size_t oneShotCount() const { return m_oneShots.size(); }

    // volume × mute × mixer group chain × listener volume [linear gain].
    float EffectiveVolume() const;

    // Advances playback by `seconds` of real time and passes the state to the device. Called by
    // the AudioSystem once a frame; `held` is true while the listener pause applies.
    void Advance(double seconds, bool held);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        const AudioClip* clip = nullptr;  // assets live as long as the runtime
        AudioDevice::VoiceId id = 0;
        double position = 0.0;  // [seconds of clip time]
        float volumeScale = 1.0f;
        bool looping = false;
        bool fresh = true;  // started this frame: advances from the next one
    };

    // The clip, or null after logging why not (nothing for an empty reference).
    const AudioClip* Resolve(const AssetRef<AudioClip>& sound) const;
    AudioDevice& device() const;
    Voice StartVoice(const AudioClip& sound, float volumeScale, bool looping, double offset);
    void StopVoice(Voice& voice);
    // False once a non-looping voice has reached its end.
    bool AdvanceVoice(Voice& voice, double seconds, bool held);
    VoiceParams ParamsFor(const Voice& voice, bool held) const;
    // Tells the device the current parameters without moving playback.
    void PushParams();
    bool HeldByListener() const;
    float PlaybackPitch() const;
    void Track();

    std::optional<Voice> m_main;
    std::vector<Voice> m_oneShots;
    bool m_paused = false;
};

}  // namespace engine
