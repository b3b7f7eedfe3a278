/*
 * Checks how the loading screen moves its bar, when it lets go and how the music changes on the
 * way to gameplay. One test calls StepBar directly with chosen numbers, while the others run the
 * game's LoadingScreen scene in simulated time. There the order is fixed: the bar fills,
 * LevelLoadComplete latches, DelayTime passes, and the fade ends in the scene named by
 * NextSceneToLoad.
 */
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "kit/scenes/TSL_LoadingScreen.h"
#include "kit/scenes/TSL_SFXController.h"

namespace tessel {
namespace {

// Pairs the game's own loading scene with a one-object GamePlay scene, so the load finishes at
// once and the times measured are those of the screen itself.
class LoadingScreenTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        UseGameScene("LoadingScreen");
        WriteScene("GamePlay", R"({"objects": [{"name": "Level"}]})");
    }
};

TEST_F(LoadingScreenTest, BarFollowsTheLoadThenEasesAndSwitchesOnlyWhenFullAndReady) {
    struct Case {
        const char* name;
        float progress, fill, load, frame;
        bool latched;
        float expectedFill;
        bool switches;
    };
    const Case cases[] = {
        {"starts below empty", -1.0f, 0.0f, 0.9f, 1 / 60.0f, false, 0.0f, false},
        {"follows the smoothed load", 0.5f, 0.5f, 0.9f, 0.1f, false, 0.54f, false},
        {"eases once past 0.8", 0.85f, 0.8f, 0.9f, 0.1f, false, 0.9f, false},
        {"switches when full enough and ready", 0.88f, 0.97f, 0.9f, 0.1f, false, 0.985f, true},
        {"waits for the load to be ready", 0.88f, 0.97f, 0.45f, 0.1f, false, 0.985f, false},
        {"switches only once", 0.88f, 0.99f, 0.9f, 0.1f, true, 0.995f, false},
        {"a long frame is clamped", 0.0f, 0.8f, 0.9f, 3.0f, false, 1.0f, true},
    };
    // No frame runs in this test, so nothing but StepBar moves the bar. Each case sets progress,
    // fill and latch afresh and does not depend on the one before.
    StartIn("A");
    engine::Object& holder = runtime->CreateObject("Loading");
    auto& fill = holder.AddComponent<engine::Image>();
    auto& screen = holder.AddComponent<TSL_LoadingScreen>();
    screen.LoadingBarFill = &fill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.progress = c.progress;
        fill.SetFillAmount(c.fill);
        screen.LevelLoadComplete = c.latched;
        EXPECT_EQ(screen.StepBar(c.load, c.frame), c.switches);
        EXPECT_NEAR(fill.fillAmount(), c.expectedFill, 1e-4f);
        // A step that reports the switch must also have set the latch, or the next step could
        // report it again.
        EXPECT_TRUE(screen.LevelLoadComplete || !c.switches);
    }
}

// A scene that loads at once still shows the bar rising from empty for about three seconds, then
// the ease to full, then DelayTime of game time, before the fade hands over to the loaded scene.
TEST_F(LoadingScreenTest, InstantLoadStillShowsTheBarRiseThenWaitsTheDelay) {
    // The icon variant hides the bar, but its fill must still rise, because the fill decides when
    // to switch.
    for (LoadingTypes type : {LoadingTypes::Bar, LoadingTypes::Icon}) {
        SCOPED_TRACE(quillon::shared::NameOf(type));
        Restart();
        StartIn("LoadingScreen");
        GameManager::Instance().NextSceneToLoad = Scenes::GamePlay;
        auto* screen = runtime->FindObjectOfType<TSL_LoadingScreen>();
        ASSERT_NE(screen, nullptr);
        screen->LoadingType = type;
        engine::Ref<engine::Image> fill = screen->LoadingBarFill;
        const float delay = screen->DelayTime;

        Run(0.5);
        EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f) << "empty for the first moments";
        EXPECT_EQ(screen->LoadingBar->activeSelf(), type == LoadingTypes::Bar);
        EXPECT_EQ(screen->LoadingIcon->activeSelf(), type == LoadingTypes::Icon);
        double latchedAt = -1.0;
        float last = 0.0f;
        // The limit of 10 seconds keeps a screen that never latches from looping forever;
        // latchedAt then stays -1 and fails the check for 2.5.
        while (latchedAt < 0 && runtime->time().realtimeSinceStartup() < 10.0) {
            runtime->Step();
            EXPECT_GE(fill->fillAmount(), last);
            last = fill->fillAmount();
            if (screen->LevelLoadComplete) latchedAt = runtime->time().realtimeSinceStartup();
        }
        EXPECT_GT(latchedAt, 2.5) << "the bar takes about three seconds to look full";
        EXPECT_LT(latchedAt, 4.0);
        EXPECT_GE(fill->fillAmount(), 0.98f);
        // The delay is split to catch both sides of it: 0.05 seconds before its end the loading
        // scene must still be active, and the rest plus the fade and a small margin must bring the
        // new one.
        Run(delay - 0.05);
        EXPECT_EQ(activeScene(), "LoadingScreen") << "DelayTime passes before the switch";
        Run(0.05 + TSLSettings::GetFadeSpeed() + 0.1);
        EXPECT_EQ(activeScene(), "GamePlay");
    }
}

TEST_F(LoadingScreenTest, WithoutABarFillTheLoadStillSwitchesAndTheSetupIsLoggedOnce) {
    StartIn("LoadingScreen");
    GameManager::Instance().NextSceneToLoad = Scenes::GamePlay;
    auto* screen = runtime->FindObjectOfType<TSL_LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    screen->LoadingType = LoadingTypes::Icon;
    screen->LoadingBarFill = {};
    // Four seconds is the upper limit the bar gets in the test above; the delay, the fade and a
    // margin follow.
    Run(4.0 + screen->DelayTime + TSLSettings::GetFadeSpeed() + 0.1);
    EXPECT_EQ(activeScene(), "GamePlay");
    // The screen updates on many frames, so exactly one matching line shows that the missing fill
    // is not reported on each of them.
    size_t reported = 0;
    for (const engine::LogLine& line : log->Lines())
        if (line.message.find("LoadingBarFill is not set") != std::string::npos) {
            EXPECT_EQ(line.level, engine::LogLevel::Error);
            EXPECT_NE(line.message.find("'LoadingScreen'"), std::string::npos)
                << "names the object";
            ++reported;
        }
    EXPECT_EQ(reported, 1u);
}

TEST_F(LoadingScreenTest, SwitchToGamePlayFadesTheMusicOverToTheGameplayLoop) {
    StartIn("LoadingScreen");
    GameManager::Instance().NextSceneToLoad = Scenes::GamePlay;
    TSL_SFXController* sound = TSL_SFXController::Instance();
    ASSERT_NE(sound, nullptr);
    sound->PlayMusicLoop(SoundType::MenusMusic);
    // The flag has to be set beforehand, otherwise finding it cleared after the switch would prove
    // nothing.
    ASSERT_TRUE(sound->Initialized);
    auto* screen = runtime->FindObjectOfType<TSL_LoadingScreen>();
    while (!screen->LevelLoadComplete && runtime->time().realtimeSinceStartup() < 10.0)
        runtime->Step();
    Run(screen->DelayTime + 0.05);
    EXPECT_FALSE(sound->Initialized) << "returning to the menu restarts the menu loop";
    // Leaves time for both the music change and the scene fade, so the gameplay clip must be
    // playing at its full configured volume by then.
    Run(3.0);
    EXPECT_EQ(sound->BGAudioSource->clip.path(), sound->GamePlayMusic.path());
    EXPECT_TRUE(sound->BGAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(sound->BGAudioSource->volume, sound->GamePlayVolume);
    EXPECT_EQ(activeScene(), "GamePlay");
}

}  // namespace
}  // namespace tessel
