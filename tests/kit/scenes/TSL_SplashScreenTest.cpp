/*
 * Follows the splash screen from start-up to the menu: it grows the saved unlock list, shows the
 * brand logo, plays the jingle, applies stored volumes and changes scene after a wait.
 * SizeUnlockList is tested on its own as a plain table, since it needs just a vector and a count.
 * The scene tests depend on order: write the save, restart, adjust the settings and then load the
 * splash scene, because loading it and taking one step already does the start-up work.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneFlowFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/TSL_GameSettings.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/scenes/TSL_SplashScreen.h"

namespace tessel {
namespace {

std::vector<bool> Unlocked(const std::vector<PlayerData>& players) {
    std::vector<bool> flags;
    for (const PlayerData& player : players) flags.push_back(player.isUnlocked);
    return flags;
}

// An empty list gets its first entry unlocked; entries added to a non-empty list come locked.
// Growing five flags to 7 therefore appends two false values, and a count of 2 leaves three flags
// as they are.
TEST(TSL_SplashScreen, UnlockListGrowsToTheConfiguredCountAndNeverShrinks) {
    struct Case {
        const char* name;
        std::vector<bool> before;
        int32_t count;
        std::vector<bool> after;
    };
    const Case cases[] = {
        {"first start", {}, 5, {true, false, false, false, false}},
        {"count grew",
         {true, true, false, false, false},
         7,
         {true, true, false, false, false, false, false}},
        {"count shrank", {true, false, true}, 2, {true, false, true}},
        {"nothing configured", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlayerData> players;
        for (bool unlocked : c.before) players.emplace_back(unlocked);
        TSL_SplashScreen::SizeUnlockList(players, c.count);
        EXPECT_EQ(Unlocked(players), c.after);
    }
}

class SplashScreenTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        UseGameScene("SplashScreen");
        WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    }

    // A save file from an earlier run.
    void PrepareSave(float musicVolume, std::vector<bool> players) {
        TSLSettings::OverrideSharedData();  // the project keys the file
        SaveData& record = SaveData::CreateInstance();
        record.MusicVolume = musicVolume;
        for (bool unlocked : players) record.PlayersData.emplace_back(unlocked);
        ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
        // Restarts after writing, so the splash has to take the values from the file rather than
        // from this record.
        Restart();
    }
};

TEST_F(SplashScreenTest, StartsTheGameAppliesTheSaveWaitsOnRealTimeAndMovesOnToTheMenu) {
    PrepareSave(0.5f, {true, true});
    // Two saved players against four configured ones makes the splash append two locked entries,
    // the list checked further down.
    TSLSettings::Instance().TotalPlayers = 4;
    ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("SplashScreen"));
    runtime->Step();
    EXPECT_EQ(runtime->time().targetFrameRate(), 60);
    auto* splash = runtime->FindObjectOfType<TSL_SplashScreen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->BrandLogo->texture.path(), "QuillonGames/BrandLogo/kestrel");
    TSL_SFXController* sound = TSL_SFXController::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->SFXAudioSource->clip.path(), "Sounds/SplashJingle");
    float music = -1.0f;
    sound->SoundMixer->GetFloat("MusicVolume", music);
    EXPECT_FLOAT_EQ(music, 0.5f) << "stored volumes reach the mixer";
    EXPECT_FLOAT_EQ(TSL_GameSettings::Instance()->MusicSlider->value(), 0.5f);

    // Dropping the record in memory makes LoadProgress read the file, so the check covers what was
    // saved.
    SaveData::DiscardInstance();
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(Unlocked(SaveData::Instance()->PlayersData),
              (std::vector<bool>{true, true, false, false}))
        << "the grown unlock list is saved";

    runtime->time().SetTimeScale(0.0);
    // After 2.5 s the splash is still up and by 3.7 s the menu is, which brackets the wait plus
    // the fade.
    Run(2.5);
    EXPECT_EQ(activeScene(), "SplashScreen");
    Run(1.2);
    EXPECT_EQ(activeScene(), "MainMenu") << "the wait and the fade run on real time";
    EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::SplashScreen);
    EXPECT_EQ(TSL_SFXController::Instance(), sound) << "the sound controller lives on";
}

TEST_F(SplashScreenTest, MissingLabelLogoLeavesTheImageBlankAndGoesOn) {
    // The file has to go before the scene loads, as the splash looks for its logo during start-up.
    std::filesystem::remove(folder.content() / "resources/QuillonGames/BrandLogo/kestrel.png");
    ASSERT_TRUE(runtime->sceneManager().LoadSceneNow("SplashScreen"));
    runtime->Step();
    auto* splash = runtime->FindObjectOfType<TSL_SplashScreen>();
    EXPECT_TRUE(splash->BrandLogo->texture.empty());
    Run(4.0);
    EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace
}  // namespace tessel
