/*
 * Checks the sound controller through what it leaves on its two audio sources and its mixer, in a
 * scene holding nothing but its prefab. SetUp loads that scene and keeps the controller's
 * instance, which the tests then drive directly. Loops and fades are read from the music source,
 * one-shot sounds from the effects source, and volumes from the mixer by parameter name. Fades
 * take time, so a test has to call Run between asking for one and looking at its result, unless
 * the fade duration is zero.
 */
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "kit/save/SaveData.h"
#include "kit/scenes/TSL_SFXController.h"

namespace tessel {
namespace {

class SFXControllerTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        WriteScene("Sound", R"({"objects": [{"template": "Prefabs/SFXController"}]})");
        StartIn("Sound");
        sound = TSL_SFXController::Instance();
        ASSERT_NE(sound, nullptr);
    }

    // Starting from -1 keeps a failed lookup from passing as a volume: the EXPECT does not stop
    // the test, so the caller's comparison still runs.
    float Mixer(const char* parameter) const {
        float value = -1.0f;
        EXPECT_TRUE(sound->SoundMixer->GetFloat(parameter, value));
        return value;
    }
    engine::AudioSource& music() const { return *sound->BGAudioSource; }

    TSL_SFXController* sound = nullptr;
};

TEST_F(SFXControllerTest, MenuLoopStartsOnceAndTheSwitchToGameplayFadesOnRealTime) {
    sound->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_TRUE(sound->Initialized);
    EXPECT_EQ(music().clip.path(), "Sounds/MenuMusic");
    EXPECT_FLOAT_EQ(music().volume, sound->MenusMusicVolume);
    Run(0.5);
    const double played = music().time();
    // The position must be well past zero, or the next check would also pass for a loop that had
    // restarted.
    ASSERT_GT(played, 0.3);
    sound->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_GE(music().time(), played) << "a second request does not restart the loop";

    // With game time stopped, the fade below can progress only on real time.
    runtime->time().SetTimeScale(0.0);
    sound->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    EXPECT_FALSE(sound->Initialized);
    Run(0.3);
    EXPECT_EQ(music().clip.path(), "Sounds/MenuMusic") << "the old clip fades first";
    EXPECT_LT(music().volume, 1.0f);
    Run(3.0);
    EXPECT_EQ(music().clip.path(), "Sounds/GameMusic");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume, sound->GamePlayVolume);

    sound->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_EQ(music().clip.path(), "Sounds/MenuMusic") << "back in the menu the loop restarts";
    EXPECT_TRUE(sound->Initialized);
}

TEST_F(SFXControllerTest, ZeroFadeDurationSwitchesAtOnce) {
    sound->SoundFadeDuration = 0.0f;
    sound->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(music().clip.path(), "Sounds/GameMusic");
    EXPECT_FLOAT_EQ(music().volume, sound->GamePlayVolume);
}

TEST_F(SFXControllerTest, SingleSoundsPlayTheirClipOnTheEffectsSource) {
    struct Case {
        SoundType type;
        const char* clip;  // empty: nothing is played
    };
    const Case cases[] = {
        {SoundType::GameSplash, "Sounds/SplashJingle"},
        {SoundType::LevelComplete, "Sounds/Win"},
        {SoundType::LevelFailed, "Sounds/Lose"},
        {SoundType::ButtonPressed, "Sounds/Click"},
        {SoundType::CountDown, "Sounds/CountdownTick"},
        {SoundType::VirtualItemPurchased, "Sounds/Purchase"},
        {SoundType::MenusMusic, ""},
        {SoundType::GamePlayMusic, ""},
    };
    engine::AudioSource& effects = *sound->SFXAudioSource;
    for (const Case& c : cases) {
        SCOPED_TRACE(quillon::shared::NameOf(c.type));
        // Clears what the previous case left. Without it the two music types, which expect an
        // empty path, would still see the purchase clip.
        effects.Stop();
        effects.clip = {};
        sound->PlaySingleSFX(c.type);
        EXPECT_EQ(effects.clip.path(), c.clip);
        EXPECT_EQ(effects.isPlaying(), *c.clip != '\0');
    }
    EXPECT_FALSE(music().isPlaying()) << "one-shots never touch the music source";
}

TEST_F(SFXControllerTest, VolumesGoToTheMixerParameters) {
    GameManager::Instance().InitializeGame();
    SaveData::Instance()->MusicVolume = 0.3f;
    SaveData::Instance()->SFXVolume = 0.6f;
    sound->LoadDefaultVolumes();
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.6f);
    // New values, each unlike the loaded 0.3 and 0.6, so a setter that did nothing or wrote the
    // other parameter would fail.
    sound->SetMusicVolume(0.9f);
    sound->SetSFXVolume(0.1f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.9f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.1f);
    EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.3f) << "the record is not written";
}

}  // namespace
}  // namespace tessel
