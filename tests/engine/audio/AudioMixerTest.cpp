/*
 * Checks how mixer groups, exposed parameters and the listener volume combine into the loudness of
 * a source, and how a faulty mixer file is reported. Volumes multiply along the chain from source
 * through group and parent group to listener, and the device takes over the result at the next
 * step. Bad files and unknown names produce log lines, while the mixer itself stays usable.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"

namespace engine::test {
namespace {

using AudioMixerTest = AudioTest;

TEST_F(AudioMixerTest, ExposedVolumesScaleOnlyTheSourcesOfTheirGroup) {
    AudioMixer* mixer = runtime.resources().Load<AudioMixer>("Audio/MainMixer");
    ASSERT_NE(mixer, nullptr);
    AudioSource& music = AddSource("Music");
    AudioSource& sfx = AddSource("Sfx");
    AudioSource& direct = AddSource("Direct");
    music.outputMixer = sfx.outputMixer = AssetRef<AudioMixer>("Audio/MainMixer");
    music.outputGroup = "Music";
    sfx.outputGroup = "SFX";
    music.volume = 0.8f;
    // The starting order fixes the voice ids read below: music 1, sfx 2, direct 3, and the
    // one-shot that follows 4.
    for (AudioSource* source : {&music, &sfx, &direct}) source->Play();
    music.PlayOneShot(Clip("Sounds/Short"), 0.5f);

    EXPECT_TRUE(mixer->SetFloat("MusicVolume", 0.25f));
    AudioListener::SetVolume(0.5f);
    // Source 0.8, group 0.25 and listener 0.5 multiply to 0.1.
    EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.8f * 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(sfx.EffectiveVolume(), 0.5f);
    // This source has no mixer, so only the listener volume reaches it, and the master change
    // below leaves it alone.
    EXPECT_FLOAT_EQ(direct.EffectiveVolume(), 0.5f);

    // The master group scales both children.
    mixer->groups[0].volume = 0.5f;
    EXPECT_FLOAT_EQ(sfx.EffectiveVolume(), 0.25f);
    EXPECT_FLOAT_EQ(direct.EffectiveVolume(), 0.5f);

    // The device hears it on the next audio update, one-shots scaled by their own volume.
    runtime.Step();
    std::vector<float> gains;
    for (AudioDevice::VoiceId voice = 1; voice <= 4; ++voice) {
        VoiceState state;
        ASSERT_TRUE(device().Inspect(voice, state));
        gains.push_back(state.params.gain);
    }
    EXPECT_FLOAT_EQ(gains[0], 0.8f * 0.25f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(gains[1], 0.25f);
    EXPECT_FLOAT_EQ(gains[2], 0.5f);
    // The one-shot takes its source's full chain, 0.05 after the master change, times its own 0.5,
    // which gives 0.025.
    EXPECT_FLOAT_EQ(gains[3], 0.8f * 0.25f * 0.5f * 0.5f * 0.5f);
}

TEST_F(AudioMixerTest, ParametersAreClampedAndUnknownNamesRefused) {
    AudioMixer* mixer = runtime.resources().Load<AudioMixer>("Audio/MainMixer");
    ASSERT_NE(mixer, nullptr);
    // Starts at a value no volume can have, so a GetFloat that wrote nothing would show.
    float value = -1.0f;
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
    EXPECT_EQ(value, 1.0f);

    // Out-of-range values are accepted and clamped to 0..1, so the call still returns true.
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", 1.5f));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -2.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);

    // A marker: a failed GetFloat must leave the caller's variable untouched.
    value = 0.7f;
    EXPECT_FALSE(mixer->SetFloat("Music", 0.5f));  // a group, not a parameter
    EXPECT_TRUE(log.Contains("AudioMixer 'Audio/MainMixer': no exposed parameter 'Music'"));
    EXPECT_FALSE(mixer->GetFloat("Volume", value));
    EXPECT_EQ(value, 0.7f);
}

TEST_F(AudioMixerTest, ABadMixerFileIsReportedWithFileEntryAndField) {
    // Four faults in one file: a misspelt parent, A and B routed into each other, a repeated name,
    // and a parameter for a missing group. The cycle is reported once, at A.
    WriteText(content / "resources/Audio/Bad.json", R"({"type": "AudioMixer",
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Mastr"},
                   {"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}, {"name": "Master"}],
        "exposedParameters": [{"name": "SFXVolume", "group": "SFX"}]})");
    AudioMixer* mixer = runtime.resources().Load<AudioMixer>("Audio/Bad");
    ASSERT_NE(mixer, nullptr);
    float value;
    EXPECT_FALSE(mixer->GetFloat("SFXVolume", value));
    const char* expected[] = {
        "resources/Audio/Bad.json › groups[1].parent: no group 'Mastr'",
        "resources/Audio/Bad.json › groups[2].parent: 'A' is routed into itself",
        "resources/Audio/Bad.json › groups[4].name: 'Master' is used twice",
        "resources/Audio/Bad.json › exposedParameters[0].group: no group 'SFX'",
    };
    for (const char* line : expected) EXPECT_TRUE(log.Contains(line)) << line;

    // Still usable: the broken chain ends where it breaks, a cycle cannot hang a frame.
    mixer->groups[2].volume = 0.5f;
    // The walk goes from A at 0.5 to B at 1.0 and stops before A again; a second pass would give
    // 0.25.
    EXPECT_FLOAT_EQ(mixer->GroupGain("A"), 0.5f);
    // With its parent unknown, Music is treated as having none and keeps its own volume.
    EXPECT_FLOAT_EQ(mixer->GroupGain("Music"), 1.0f);
    // An unknown group gives a neutral gain of 1, so a wrong name does not silence a source.
    EXPECT_FLOAT_EQ(mixer->GroupGain("Nope"), 1.0f);
    EXPECT_EQ(log.Count("no group 'Nope'"), 1u);
    mixer->GroupGain("Nope");
    EXPECT_EQ(log.Count("no group 'Nope'"), 1u);  // warned once, not every frame
}

}  // namespace
}  // namespace engine::test
