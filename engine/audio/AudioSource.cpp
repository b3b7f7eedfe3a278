/*
 * Turns a source's settings into device voices and keeps track of where each voice is in its clip.
 * Starting a voice registers the source with the audio system, whose Advance calls then move each
 * position by elapsed time times pitch. That position, not the state of the device, decides when a
 * sound ends. Gain and pitch are worked out again from the public fields on each pass, so a
 * changed field is heard from the next Advance on. A voice with id 0 has no device voice behind it
 * but still ages and ends on time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Name("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("outputMixer", &AudioSource::outputMixer)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    if (m_main) StopVoice(*m_main);
    m_main.reset();
    // The pause flag is shared with the one-shots, so Play also releases paused one-shots; the
    // device hears of it at their next Advance.
    m_paused = false;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource '{}': Play on a disabled source does nothing", path());
        return;
    }
    if (const AudioClip* sound = Resolve(clip)) m_main = StartVoice(*sound, 1.0f, loop, 0.0);
}

void AudioSource::Pause() {
    // A pause with nothing playing is ignored; otherwise the flag would stay set and the next
    // one-shot would start held.
    if (m_paused || (!m_main && m_oneShots.empty())) return;
    m_paused = true;
    PushParams();
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    PushParams();
}

void AudioSource::Stop() {
    if (m_main) StopVoice(*m_main);
    m_main.reset();
    for (Voice& voice : m_oneShots) StopVoice(voice);
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::PlayOneShot(const AudioClip* sound, float volumeScale) {
    if (!sound) {
        Log::Warning("AudioSource '{}': PlayOneShot without a clip", path());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource '{}': PlayOneShot on a disabled source does nothing", path());
        return;
    }
    // Only the lower end is limited: at volume 0.5 a scale of 2 gives gain 1.0, while a scale of
    // -1 gives silence.
    m_oneShots.push_back(StartVoice(*sound, std::max(volumeScale, 0.0f), false, 0.0));
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& sound, float volumeScale) {
    // An empty reference goes to the pointer overload for its warning, because Resolve says
    // nothing about it.
    if (sound.empty()) return PlayOneShot(nullptr, volumeScale);
    if (const AudioClip* resolved = Resolve(sound)) PlayOneShot(resolved, volumeScale);
}

bool AudioSource::isPlaying() const {
    return !m_paused && (m_main || !m_oneShots.empty());
}

double AudioSource::time() const {
    return m_main ? m_main->position : 0.0;
}

void AudioSource::SetTime(double seconds) {
    if (!m_main) return;
    double position = std::clamp(seconds, 0.0, m_main->clip->length());
    // The device takes an offset only when a voice starts, so seeking replaces the voice. On a 10
    // s clip, SetTime(12) lands on 10: the next Advance then ends the clip, or wraps it to 0 if it
    // loops.
    Voice restarted = *m_main;
    StopVoice(*m_main);
    m_main = StartVoice(*restarted.clip, 1.0f, restarted.looping, position);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    // With volume 0.5, a group gain of 0.8 and listener volume 0.5 the result is 0.2.
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (!outputMixer.empty()) {
        if (const AudioMixer* mixer = outputMixer.get()) gain *= mixer->GroupGain(outputGroup);
    }
    return gain * runtime().audio().listenerVolume();
}

void AudioSource::Advance(double seconds, bool held) {
    bool hold = held && !ignoreListenerPause;
    // Copied on each pass so that toggling `loop` during playback affects the main clip.
    if (m_main) m_main->looping = loop;
    if (m_main && !AdvanceVoice(*m_main, seconds, hold)) {
        StopVoice(*m_main);
        m_main.reset();
    }
    std::erase_if(m_oneShots, [&](Voice& voice) {
        if (AdvanceVoice(voice, seconds, hold)) return false;
        StopVoice(voice);
        return true;
    });
    // The system keeps paused sources on its list, so a flag that outlived the voices would keep
    // an idle source tracked.
    if (!m_main && m_oneShots.empty()) m_paused = false;
}

void AudioSource::PushParams() {
    bool hold = HeldByListener();
    if (m_main && m_main->id) device().Update(m_main->id, ParamsFor(*m_main, hold));
    for (const Voice& voice : m_oneShots) {
        if (voice.id) device().Update(voice.id, ParamsFor(voice, hold));
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

const AudioClip* AudioSource::Resolve(const AssetRef<AudioClip>& sound) const {
    if (sound.empty()) return nullptr;
    if (const AudioClip* resolved = sound.get()) return resolved;
    // A file that exists but did not decode has been reported by its loader already.
    if (!runtime().resources().Exists(sound.path()))
        Log::Error("AudioSource '{}': clip '{}' not found", path(), sound.path());
    return nullptr;
}

AudioDevice& AudioSource::device() const {
    return runtime().audio().device();
}

AudioSource::Voice AudioSource::StartVoice(const AudioClip& sound, float volumeScale, bool looping,
                                           double offset) {
    // The voice is marked fresh because the seconds of the coming Advance were counted from before
    // it started.
    Voice voice{&sound, 0, offset, volumeScale, looping, true};
    voice.id = device().Start(sound, offset, ParamsFor(voice, HeldByListener()));
    Track();
    return voice;
}

void AudioSource::StopVoice(Voice& voice) {
    if (voice.id) device().Stop(voice.id);
    // Devices may hand an id out again, so it is forgotten here and a second stop cannot hit
    // another sound.
    voice.id = 0;
}

bool AudioSource::AdvanceVoice(Voice& voice, double seconds, bool held) {
    if (!m_paused && !held && !voice.fresh) voice.position += seconds * PlaybackPitch();
    voice.fresh = false;
    double length = voice.clip->length();
    if (voice.position >= length) {
        // The length test also keeps a zero-length looping clip away from fmod. Otherwise a loop
        // carries its overshoot on: 10.5 s in a 10 s clip continues at 0.5 s.
        if (!voice.looping || length <= 0.0) return false;
        voice.position = std::fmod(voice.position, length);
    }
    if (voice.id) device().Update(voice.id, ParamsFor(voice, held));
    return true;
}

VoiceParams AudioSource::ParamsFor(const Voice& voice, bool held) const {
    VoiceParams params;
    params.gain = EffectiveVolume() * voice.volumeScale;
    params.pitch = PlaybackPitch();
    params.loop = voice.looping;
    params.paused = m_paused || held;
    return params;
}

bool AudioSource::HeldByListener() const {
    return runtime().audio().listenerPaused() && !ignoreListenerPause;
}

float AudioSource::PlaybackPitch() const {
    return std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::Track() {
    runtime().audio().Track(*this);
}

}  // namespace engine
