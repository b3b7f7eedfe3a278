/*
 * Checks that sound files decode to the expected length, rate and channel layout, and that the
 * content folder's own sounds and mixer load. The first test reads generated tones from the
 * fixture's temporary folder; the second builds its own runtime over the source tree, so it
 * depends on the real assets.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine::test {
namespace {

using AudioClipTest = AudioTest;

TEST_F(AudioClipTest, WavAndOggFilesDecodeWithTheirLengthAndLayout) {
    // The runtime already exists when these two files are written, so they have to be found at
    // load time.
    ASSERT_TRUE(WriteTone(content / "resources/Sounds/Vorbis.ogg", 1.0, 22050, 2,
                          SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    ASSERT_TRUE(WriteTone(content / "resources/Sounds/Surround.wav", 0.25, 48000, 6));
    struct Case {
        const char* path;
        double length;
        int frequency;
        int channels;
    };
    // Stereo stays stereo, but six channels come out as one; the sample rate is kept in every row.
    const Case cases[] = {
        {"Sounds/Short", 0.5, 22050, 1},
        {"Sounds/Long", 2.0, 44100, 2},
        {"Sounds/Vorbis", 1.0, 22050, 2},
        {"Sounds/Surround", 0.25, 48000, 1},  // mixed down
    };
    for (const Case& test : cases) {
        const AudioClip* clip = Clip(test.path);
        ASSERT_NE(clip, nullptr) << test.path;
        EXPECT_NEAR(clip->length(), test.length, 1e-3) << test.path;
        EXPECT_EQ(clip->frequency(), test.frequency) << test.path;
        EXPECT_EQ(clip->channels(), test.channels) << test.path;
        // Samples hold one value per channel and frame: two seconds of stereo at 44100 Hz make
        // 88200 frames and 176400 values.
        EXPECT_EQ(clip->samples().size(), size_t(clip->frames()) * test.channels) << test.path;
        EXPECT_EQ(clip->name(), fs::path(test.path).filename().string());
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The sounds and the mixer the game ships, as the content folder holds them.
TEST(AudioContent, TheGamesSoundsAndMixerLoad) {
    LogCapture log;
    Runtime runtime(HeadlessOver(QUILLON_SOURCE_DIR "/content"));
    for (const char* name : {"Click", "SplashJingle", "MenuMusic", "GameMusic", "Win", "Lose",
                             "CountdownTick", "Purchase"}) {
        const AudioClip* clip = runtime.resources().Load<AudioClip>(std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr) << name;
        // Wide limits that catch an empty or wildly long clip yet leave room to replace a sound.
        EXPECT_GT(clip->length(), 0.02) << name;
        EXPECT_LT(clip->length(), 5.0) << name;
    }
    AudioMixer* mixer = runtime.resources().Load<AudioMixer>("Audio/MainMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->Validate("MainMixer"));
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", 0.5f));
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", 0.25f));
    // A group's gain includes its parent's: Music gives 0.5 only because Master is still at 1.
    EXPECT_FLOAT_EQ(mixer->GroupGain("Music"), 0.5f);
    EXPECT_FLOAT_EQ(mixer->GroupGain("SFX"), 0.25f);
    EXPECT_FLOAT_EQ(mixer->GroupGain("Master"), 1.0f);
    // Only errors fail the test; lines of other levels are tolerated.
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

}  // namespace
}  // namespace engine::test
