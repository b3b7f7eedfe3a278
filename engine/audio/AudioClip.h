#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// A decoded sound: 16-bit PCM, mono or stereo. Loaded by Resources from .wav and .ogg files and
// kept for the runtime's life; devices upload the samples on first play.
class AudioClip : public Asset {
public:
    // Decodes `file`; on failure logs an error naming `displayName` and returns null. Sounds with
    // more than two channels are mixed down to mono.
    static std::unique_ptr<AudioClip> Decode(const std::string& file,
                                             const std::string& displayName);
    // A clip made in code from interleaved samples [channels: 1 or 2].
    AudioClip(int frequency, int channels, std::vector<int16_t> samples);

    // [seconds] at normal pitch.
    double length() const;
    // [Hz]
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    // Sample frames (one sample per channel each).
    int64_t frames() const;
    const std::vector<int16_t>& samples() const { return m_samples; }
    // Unique for the process, so a device can cache its buffer per clip.
    uint64_t id() const { return m_id; }

private:
    int m_frequency;
    int m_channels;
    std::vector<int16_t> m_samples;
    uint64_t m_id;
};

}  // namespace engine
