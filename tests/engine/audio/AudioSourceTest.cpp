/*
 * Drives audio sources through playback, pausing, teardown, loading errors and mixer routing, and
 * checks the outcome from two sides: the state a source reports and the number of voices the
 * device holds. A test adds a source, starts it, advances time with Run and then compares.
 * Positions are mostly compared with a tolerance of a few frames, because time moves in frame
 * steps. Destruction is carried out by a later Step, so tests that go through several cases step
 * the runtime before the next one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneFile.h"

namespace engine::test {
namespace {

// One frame at 60 frames per second, the unit of the time tolerances: 2 * kFrame is about 0.033 s.
constexpr double kFrame = 1.0 / 60.0;

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    AudioSource& source = AddSource("Speaker", "Sounds/Long", true);
    source.Play();
    Run(0.1);
    source.PlayOneShot(Clip("Sounds/Short"));
    Run(0.25);
    source.PlayOneShot(AssetRef<AudioClip>("Sounds/Short"), 0.5f);
    // Started at 0.1 s and 0.35 s, the two 0.5 s one-shots end at 0.6 s and 0.85 s. The checks
    // fall at 0.35 s, 0.7 s and 1.0 s, so they see two, one and none, plus one voice for the main
    // clip.
    EXPECT_EQ(source.oneShotCount(), 2u);
    EXPECT_EQ(device().voiceCount(), 3u);

    Run(0.35);  // the first one-shot (0.5 s) is over, the second is not
    EXPECT_EQ(source.oneShotCount(), 1u);
    EXPECT_EQ(device().voiceCount(), 2u);
    Run(0.3);
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_EQ(device().voiceCount(), 1u);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.0, 2 * kFrame);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipAndLeavesOneShotsAlone) {
    AudioSource& source = AddSource("Speaker");
    source.Play();
    Run(0.5);
    EXPECT_NEAR(source.time(), 0.5, 2 * kFrame);
    source.PlayOneShot(Clip("Sounds/Short"));

    source.Play();
    // No frame has run since Play, so the position must be exactly zero and needs no tolerance.
    EXPECT_EQ(source.time(), 0.0);
    EXPECT_EQ(source.oneShotCount(), 1u);
    EXPECT_EQ(device().voiceCount(), 2u);  // the old main voice was freed, not leaked
    Run(0.2);
    EXPECT_NEAR(source.time(), 0.2, 2 * kFrame);
}

// Playback runs on real time: a stopped game clock (time scale 0) does not stop sound.
TEST_F(AudioSourceTest, AClipEndsAfterItsLengthUnlessItLoops) {
    struct Case {
        bool loop;
        float pitch;
        double run;
        bool playing;
        double time;
    };
    // Sounds/Short lasts 0.5 s. The looping case ends at 0.75 - 0.5 = 0.25 s, and at pitch 2 a run
    // of 0.3 s covers 0.6 s of the clip, which is past its end.
    const Case cases[] = {
        {false, 1.0f, 0.45, true, 0.45},  // not over yet
        {false, 1.0f, 0.55, false, 0.0},  // over: stopped and rewound
        {true, 1.0f, 0.75, true, 0.25},   // wrapped round
        {false, 2.0f, 0.3, false, 0.0},   // double speed halves the length
        {false, 0.0f, 1.0, true, 0.0},    // pitch 0 holds it still
    };
    runtime.time().SetTimeScale(0.0);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << test.loop << " pitch " << test.pitch
                                        << " after " << test.run << " s");
        AudioSource& source = AddSource("Speaker", "Sounds/Short", test.loop);
        source.pitch = test.pitch;
        source.Play();
        Run(test.run);
        EXPECT_EQ(source.isPlaying(), test.playing);
        // One frame moves the position by pitch frames, so the tolerance grows with it: 0.05 s at
        // pitch 1 and 0.1 s at pitch 2. At pitch 0 just 1e-9 is left, which demands that the clip
        // stays at its start.
        EXPECT_NEAR(source.time(), test.time, 3 * kFrame * test.pitch + 1e-9);
        EXPECT_EQ(device().voiceCount(), test.playing ? 1u : 0u);
        // The looping case is still playing here. Without the destroy and the step that carries it
        // out, its voice would add to the count of the next case.
        runtime.Destroy(source.object());
        runtime.Step();
    }
}

TEST_F(AudioSourceTest, PauseAndTheListenerPauseHoldPlaybackUntilReleased) {
    AudioSource& paused = AddSource("Paused");
    AudioSource& music = AddSource("Music");
    AudioSource& menu = AddSource("Menu");
    menu.ignoreListenerPause = true;
    for (AudioSource* source : {&paused, &music, &menu}) source->Play();
    Run(0.2);
    paused.Pause();
    AudioListener::SetPause(true);
    Run(0.5);

    // A source paused by itself reports isPlaying false, while one held by the listener still
    // reports true. The menu ignores the listener and runs on to 0.2 + 0.5 = 0.7 s.
    EXPECT_FALSE(paused.isPlaying());
    EXPECT_TRUE(paused.isPaused());
    EXPECT_NEAR(paused.time(), 0.2, 2 * kFrame);
    EXPECT_TRUE(music.isPlaying());  // held by the listener, not by itself
    EXPECT_NEAR(music.time(), 0.2, 2 * kFrame);
    EXPECT_NEAR(menu.time(), 0.7, 2 * kFrame);
    EXPECT_EQ(device().voiceCount(), 3u);  // held voices keep their place on the device

    AudioListener::SetPause(false);
    Run(0.3);
    EXPECT_NEAR(music.time(), 0.5, 2 * kFrame);
    EXPECT_NEAR(paused.time(), 0.2, 2 * kFrame);  // still paused by itself
    paused.UnPause();
    Run(0.3);
    EXPECT_TRUE(paused.isPlaying());
    EXPECT_NEAR(paused.time(), 0.5, 2 * kFrame);
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsTheSource) {
    enum class Action { Disable, Deactivate, DeactivateParent, Destroy, DestroyParent };
    for (Action action : {Action::Disable, Action::Deactivate, Action::DeactivateParent,
                          Action::Destroy, Action::DestroyParent}) {
        SCOPED_TRACE(int(action));
        Object& parent = runtime.CreateObject("Parent");
        AudioSource& source = AddSource("Speaker", "Sounds/Long", true);
        source.transform().SetParent(&parent.transform());
        Ref<AudioSource> ref(source);
        Ref<Object> parentRef(parent);
        source.Play();
        // Gives the source a second voice, since stopping it must free its one-shots as well as
        // its main clip.
        source.PlayOneShot(Clip("Sounds/Short"));
        Run(0.1);
        ASSERT_EQ(device().voiceCount(), 2u);

        switch (action) {
            case Action::Disable:
                source.SetEnabled(false);
                break;
            case Action::Deactivate:
                source.object().SetActive(false);
                break;
            case Action::DeactivateParent:
                parent.SetActive(false);
                break;
            case Action::Destroy:
                runtime.Destroy(source.object());
                break;
            case Action::DestroyParent:
                runtime.Destroy(parent);
                break;
        }
        runtime.Step();
        EXPECT_EQ(device().voiceCount(), 0u);
        runtime.Step();  // a source swept at the end of a frame is forgotten on the next one
        EXPECT_EQ(runtime.audio().trackedCount(), 0u);
        // The reference is empty once the source has been destroyed, so this check applies to the
        // disabled and deactivated cases.
        if (ref) {
            EXPECT_FALSE(ref->isPlaying());
        }
        // Destroying the parent also takes a Speaker still below it, so the next case starts
        // without leftovers.
        if (Object* left = parentRef.get()) runtime.Destroy(*left);
        runtime.Step();
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    Object& speaker = runtime.CreateObject("Speaker");
    // Inactive before the component is added, so that the clip is set by the time the source is
    // first enabled.
    speaker.SetActive(false);
    AudioSource& source = speaker.AddComponent<AudioSource>();
    source.clip = AssetRef<AudioClip>("Sounds/Short");
    EXPECT_FALSE(source.isPlaying());
    speaker.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    Run(0.6);
    EXPECT_FALSE(source.isPlaying());
    speaker.SetActive(false);
    speaker.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, AClipThatCannotBeLoadedIsAnErrorNamingIt) {
    struct Case {
        const char* clip;
        const char* expected;
    };
    const Case cases[] = {
        {"Sounds/Broken", "resources/Sounds/Broken.wav: not a readable sound file"},
        {"Sounds/Nope", "AudioSource 'Speaker': clip 'Sounds/Nope' not found"},
    };
    for (const Case& test : cases) {
        log.Clear();
        AudioSource& source = AddSource("Speaker", test.clip);
        source.Play();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_TRUE(log.Contains(test.expected)) << test.clip;
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was logged.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
        runtime.Destroy(source.object());
        runtime.Step();
    }
}

TEST_F(AudioSourceTest, ASceneFileSourcePlaysOnAwakeThroughItsMixerGroup) {
    auto objects = nlohmann::json::parse(R"([{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Sounds/Short", "volume": 0.5, "loop": true,
         "outputMixer": "Audio/MainMixer", "outputGroup": "SFX"}]}])");
    Scene& scene = runtime.CreateScene("Audio");
    ASSERT_TRUE(BuildObjects(runtime, scene, objects, "scenes/Audio.json").ok);
    auto* source = runtime.FindObjectOfType<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // Changed after playback has begun: the group's 0.5 multiplies the source's own 0.5 and gives
    // 0.25.
    runtime.resources().Load<AudioMixer>("Audio/MainMixer")->SetFloat("SFXVolume", 0.5f);
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.25f);
    Run(0.75);
    EXPECT_NEAR(source->time(), 0.25, 2 * kFrame);
}

}  // namespace
}  // namespace engine::test
