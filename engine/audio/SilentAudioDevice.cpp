/*
 * Plays nothing but keeps the latest parameters of each voice from Start to Stop, so sources run
 * the same way without an output. It has no sense of time: a voice stays until its owner stops it,
 * and ids count up from 1 without reuse.
 */
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

// Remembers each voice's parameters so Inspect answers as a real device would.
class SilentAudioDevice final : public AudioDevice {
public:
    bool isSilent() const override { return true; }

    VoiceId Start(const AudioClip& /*clip*/, double /*offset*/,
                  const VoiceParams& params) override {
        VoiceId voice = m_nextVoice++;
        m_voices[voice] = params;
        return voice;
    }

    void Update(VoiceId voice, const VoiceParams& params) override {
        // Looked up with find because operator[] would bring a stopped voice back.
        if (auto found = m_voices.find(voice); found != m_voices.end()) found->second = params;
    }

    void Stop(VoiceId voice) override { m_voices.erase(voice); }

    bool Inspect(VoiceId voice, VoiceState& state) const override {
        auto found = m_voices.find(voice);
        if (found == m_voices.end()) return false;
        state.params = found->second;
        // Pitch 0 counts as not sounding, matching the OpenAL device, which pauses such a voice.
        state.sounding = !found->second.paused && found->second.pitch > 0.0f;
        return true;
    }

    size_t voiceCount() const override { return m_voices.size(); }

private:
    std::unordered_map<VoiceId, VoiceParams> m_voices;
    VoiceId m_nextVoice = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace engine
