#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {

namespace fs = std::filesystem;

// Writes a sine tone with libsndfile; `format` e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16.
inline bool WriteTone(const fs::path& file, double seconds, int rate = 22050, int channels = 1,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    fs::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) return false;
    std::vector<float> samples(size_t(seconds * rate) * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i / channels) / rate));
    sf_writef_float(sound, samples.data(), sf_count_t(samples.size() / channels));
    sf_close(sound);
    return true;
}

inline void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A content folder made for the test: Sounds/Short (0.5 s), Sounds/Long (2 s, stereo 44.1 kHz),
// a broken Sounds/Broken.wav and the game's own mixer as Audio/MainMixer.
inline RuntimeOptions HeadlessOver(const std::string& contentDir) {
    RuntimeOptions options;
    options.contentDir = contentDir;
    return options;
}

inline fs::path MakeAudioContent() {
    fs::path root = fs::temp_directory_path() / ("quillon-audio-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::path sounds = root / "resources" / "Sounds";
    WriteTone(sounds / "Short.wav", 0.5);
    WriteTone(sounds / "Long.wav", 2.0, 44100, 2);
    WriteText(sounds / "Broken.wav", "RIFF, but not really a sound");
    fs::create_directories(root / "resources" / "Audio");
    fs::copy_file(fs::path(QUILLON_SOURCE_DIR) / "content/resources/Audio/MainMixer.json",
                  root / "resources/Audio/MainMixer.json");
    return root;
}

// A headless runtime over MakeAudioContent() with helpers to add sources and step real time.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : content(MakeAudioContent()), runtime(HeadlessOver(content.string())) {}
    ~AudioTest() override { fs::remove_all(content); }

    // A source on a new object; plays nothing until asked (playOnAwake off).
    AudioSource& AddSource(const std::string& name, const std::string& clip = "Sounds/Long",
                           bool loop = false) {
        AudioSource& source = runtime.CreateObject(name).AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        source.loop = loop;
        return source;
    }
    const AudioClip* Clip(const std::string& path) {
        return runtime.resources().Load<AudioClip>(path);
    }
    AudioDevice& device() { return runtime.audio().device(); }
    // Headless frames are 1/60 s; whole frames only.
    void Run(double seconds) { runtime.RunFrames(int(std::lround(seconds * 60.0))); }

    LogCapture log;
    fs::path content;
    Runtime runtime;
};

}  // namespace engine::test
