/*
 * Compares playback on a real OpenAL device with playback on the silent device the fixture starts
 * with, and inspects what reaches the OpenAL voices. One script plays, pauses and resumes a source
 * on both devices and records snapshots that must match. Both tests select the null backend before
 * the device is made and skip when none can be opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"

namespace engine::test {
namespace {

// What a scripted session leaves observable: source state and what the device reports.
struct Observed {
    bool playing;
    bool paused;
    long timeMs;  // rounded: the two runs differ only in floating-point noise
    size_t oneShots;
    size_t voices;
    friend bool operator==(const Observed&, const Observed&) = default;
};

class OpenALDeviceTest : public AudioTest {
protected:
    // Takes four snapshots: playing, paused by the source, held by the listener, and 2 s after the
    // listener's release. Call it with no voices open, because the voice count covers the whole
    // device.
    std::vector<Observed> PlayScript() {
        std::vector<Observed> seen;
        AudioSource& source = AddSource("Speaker", "Sounds/Long");
        auto look = [&] {
            seen.push_back({source.isPlaying(), source.isPaused(),
                            std::lround(source.time() * 1000), source.oneShotCount(),
                            device().voiceCount()});
        };
        source.Play();
        source.PlayOneShot(Clip("Sounds/Short"));
        Run(0.3);
        look();
        source.Pause();
        Run(0.3);
        look();
        source.UnPause();
        AudioListener::SetPause(true);
        Run(0.2);
        look();
        AudioListener::SetPause(false);
        Run(2.0);
        look();
        return seen;
    }
};

// OpenAL Soft's null backend mixes without a sound card, so the real adapter runs in CI.
TEST_F(OpenALDeviceTest, TheRealDeviceMirrorsTheSameStateAsTheSilentOne) {
    std::vector<Observed> silent = PlayScript();
    runtime.Destroy(*runtime.Find("Speaker"));
    runtime.Step();

    // Must come before the device is opened, since OpenAL Soft reads the variable when it starts
    // up.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<AudioDevice> openal = MakeOpenALDevice();
    if (!openal) GTEST_SKIP() << "OpenAL's null backend is not available";
    // If this were another silent device, the comparison below would prove nothing.
    ASSERT_FALSE(openal->isSilent());
    runtime.audio().UseDevice(std::move(openal));
    EXPECT_EQ(PlayScript(), silent);
}

TEST_F(OpenALDeviceTest, OpenALSourcesGetTheEffectiveGainAndPauseState) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<AudioDevice> openal = MakeOpenALDevice();
    if (!openal) GTEST_SKIP() << "OpenAL's null backend is not available";
    runtime.audio().UseDevice(std::move(openal));

    AudioSource& source = AddSource("Speaker", "Sounds/Long", true);
    source.volume = 0.5f;
    AudioListener::SetVolume(0.5f);
    source.Play();
    runtime.Step();
    VoiceState state;
    // Nothing has played on the new device before, so the source's voice is number 1. Its gain is
    // source volume times listener volume, 0.5 * 0.5 = 0.25.
    ASSERT_TRUE(device().Inspect(1, state));
    EXPECT_FLOAT_EQ(state.params.gain, 0.25f);
    EXPECT_TRUE(state.params.loop);
    EXPECT_TRUE(state.sounding);

    source.Pause();
    // No Step runs between Pause and this look, so the pause has to reach the device at once.
    ASSERT_TRUE(device().Inspect(1, state));
    EXPECT_TRUE(state.params.paused);
    EXPECT_FALSE(state.sounding);
    source.UnPause();
    ASSERT_TRUE(device().Inspect(1, state));
    EXPECT_TRUE(state.sounding);

    source.Stop();
    EXPECT_FALSE(device().Inspect(1, state));
    EXPECT_EQ(device().voiceCount(), 0u);
}

}  // namespace
}  // namespace engine::test
