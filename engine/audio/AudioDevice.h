#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// What a device voice is told every frame. The gain is final (source, mixer groups and listener
// already multiplied in); pitch 0 holds the voice still.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

// A voice as the device reports it back: for OpenAL, read from the source itself.
struct VoiceState {
    VoiceParams params;
    bool sounding = false;  // started and neither paused nor stopped
};

// Where voices become sound. Playback state (positions, ends, what is playing) is kept by the
// sources and the audio system, not here, so a silent device and a real one are observably the
// same; the device only mirrors it. Owned by the AudioSystem; called on the main thread.
class AudioDevice {
public:
    using VoiceId = uint32_t;  // 0 is no voice

    virtual ~AudioDevice() = default;
    virtual bool isSilent() const = 0;
    // Starts `clip` at `offset` [seconds of clip time].
    virtual VoiceId Start(const AudioClip& clip, double offset, const VoiceParams& params) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    // Ends the voice and frees it; the id is not valid afterwards.
    virtual void Stop(VoiceId voice) = 0;
    // False for an unknown voice.
    virtual bool Inspect(VoiceId voice, VoiceState& state) const = 0;
    virtual size_t voiceCount() const = 0;
};

// Keeps the voices' parameters and makes no sound: headless runs, machines without audio.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();
// The system's default OpenAL output; null (with a warning) when no device can be opened.
std::unique_ptr<AudioDevice> MakeOpenALDevice();

}  // namespace engine
