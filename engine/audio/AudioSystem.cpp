/*
 * Runs the sound of one runtime: it picks the device, registers the decoder for .wav and .ogg
 * files and advances the tracked sources. Sources add themselves when they start a voice and are
 * dropped after an update that leaves them neither playing nor paused.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime) : m_runtime(runtime) {
    if (!runtime.headless()) m_device = MakeOpenALDevice();
    // Covers both a headless run and a failed OpenAL start, so device() has an object to return.
    if (!m_device) m_device = MakeSilentAudioDevice();
    RegisterLoaders();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    // Sources must stop while the old device still exists, because the voice ids they hold belong
    // to it and would mean nothing to the new one.
    for (const Ref<AudioSource>& source : m_sources) {
        if (source) source->Stop();
    }
    m_sources.clear();
    m_device = std::move(device);
}

void AudioSystem::SetListenerVolume(float volume) {
    m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Track(AudioSource& source) {
    Ref<AudioSource> ref(source);
    if (std::find(m_sources.begin(), m_sources.end(), ref) == m_sources.end())
        m_sources.push_back(ref);
}

void AudioSystem::RegisterLoaders() {
    auto decode = [](Runtime&, const ResourceFile& file) -> std::unique_ptr<Asset> {
        return AudioClip::Decode(file.file, file.displayName);
    };
    m_runtime.resources().RegisterLoader(".wav", decode);
    m_runtime.resources().RegisterLoader(".ogg", decode);
}

void AudioSystem::Advance() {
    // Real time, not the capped frame time: after a long frame the device has played on.
    double now = m_runtime.time().realtimeSinceStartup();
    double seconds = std::max(0.0, now - m_lastRealtime);
    m_lastRealtime = now;
    // Sources may start others while advancing (none do today); index, not iterators.
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (AudioSource* source = m_sources[i].get()) source->Advance(seconds, m_listenerPaused);
    }
    std::erase_if(m_sources, [](const Ref<AudioSource>& source) {
        return !source || (!source->isPlaying() && !source->isPaused());
    });
}

}  // namespace engine
