/*
 * Decodes sound files into 16-bit samples through libsndfile and works out their length. Decode
 * reads the whole file at once, reduces more than two channels to one and hands the samples to a
 * new clip, which takes its id from a process-wide counter.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <atomic>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Atomic, so clips made on different threads cannot share an id; counting starts at 1.
std::atomic<uint64_t> s_nextClipId{1};

// Averages each frame: 100, 200 and 301 give 601 / 3 = 200, cut towards zero. The sum is an int
// because several 16-bit samples together can exceed int16_t.
std::vector<int16_t> MixDownToMono(const std::vector<int16_t>& interleaved, int channels) {
    std::vector<int16_t> mono(interleaved.size() / channels);
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += interleaved[frame * channels + channel];
        mono[frame] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

}  // namespace

AudioClip::AudioClip(int frequency, int channels, std::vector<int16_t> samples)
    : m_frequency(frequency),
      m_channels(channels),
      m_samples(std::move(samples)),
      m_id(s_nextClipId++) {}

// 88200 stereo samples are 44100 frames, which last one second at 44100 Hz.
double AudioClip::length() const {
    return m_frequency > 0 ? double(frames()) / m_frequency : 0.0;
}

int64_t AudioClip::frames() const {
    return m_channels > 0 ? int64_t(m_samples.size()) / m_channels : 0;
}

std::unique_ptr<AudioClip> AudioClip::Decode(const std::string& file,
                                             const std::string& displayName) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        Log::Error("{}: not a readable sound file ({})", displayName, sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<int16_t> samples(size_t(info.frames) * info.channels);
    // Counts in frames, not samples, so the buffer holds frames times channels. Fewer frames than
    // the header promised reject the whole file below.
    sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
    sf_close(sound);
    if (read != info.frames || info.channels < 1 || info.samplerate < 1) {
        Log::Error("{}: sound data is truncated or damaged", displayName);
        return nullptr;
    }
    int channels = info.channels;
    if (channels > 2) {
        samples = MixDownToMono(samples, channels);
        channels = 1;
    }
    return std::make_unique<AudioClip>(info.samplerate, channels, std::move(samples));
}

}  // namespace engine
