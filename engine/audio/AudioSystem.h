#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;
class Runtime;

// The mixer of a runtime: owns the output device, the listener-wide pause and volume, and the
// list of sources with something to play. Created by the Runtime; advances every tracked source
// after LateUpdate by the real time since the last update (simulated time headless), so
// game pauses and time scale do not stop sound. Headless runs get the silent device, windowed runs
// OpenAL (silent when no output opens): what is playing is the same either way.
class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& device() { return *m_device; }
    // Replaces the device; whatever plays is stopped first.
    void UseDevice(std::unique_ptr<AudioDevice> device);

    bool listenerPaused() const { return m_listenerPaused; }
    void SetListenerPaused(bool paused) { m_listenerPaused = paused; }
    float listenerVolume() const { return m_listenerVolume; }
    // Clamped to 0…1.
    void SetListenerVolume(float volume);

    // Sources call this when they start a voice; each is advanced until it plays nothing.
    void Track(AudioSource& source);
    size_t trackedCount() const { return m_sources.size(); }

private:
    friend class Runtime;  // Step advances the sources
    void RegisterLoaders();
    void Advance();

    Runtime& m_runtime;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<Ref<AudioSource>> m_sources;
    bool m_listenerPaused = false;
    float m_listenerVolume = 1.0f;
    double m_lastRealtime = 0.0;  // [seconds] at the previous audio update
};

}  // namespace engine
