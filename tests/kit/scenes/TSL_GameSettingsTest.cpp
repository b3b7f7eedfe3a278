/*
 * Checks the settings menu against the three places a setting shows up: the live mixer and
 * graphics, the menu's controls and the save file. The fixture starts a scene with the sound
 * controller and the settings menu, initializes the game, loads the stored values and counts each
 * time the menu closes. The tests then change values, discard or save them, and compare all three
 * places. Both components are single instances that survive scene changes, which the last test
 * covers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneFlowFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/TSL_GameSettings.h"
#include "kit/scenes/TSL_SFXController.h"

namespace tessel {
namespace {

class GameSettingsTest : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        WriteScene("Menu", R"({"objects": [{"template": "Prefabs/SFXController"},
                                           {"template": "Prefabs/GameSettings"}]})");
        StartIn("Menu");
        GameManager::Instance().InitializeGame();
        settings = TSL_GameSettings::Instance();
        ASSERT_NE(settings, nullptr);
        settings->LoadStoredValues();
        // The event is static while the listener captures this, so the connection is held in a
        // member and ends with the fixture.
        m_closed = engine::Connect(TSL_GameSettings::OnGameSettingsClosed(), [this] { ++closed; });
    }

    float Mixer(const char* parameter) const {
        // Starts at -1, which no expected volume equals, so a parameter the mixer does not fill in
        // cannot pass for a real value.
        float value = -1.0f;
        TSL_SFXController::Instance()->SoundMixer->GetFloat(parameter, value);
        return value;
    }
    // The record as the save file holds it.
    SaveData Reloaded() const {
        // Loading replaces the shared record, so the live one is copied first and put back
        // afterwards. Without that, the check itself would overwrite the state under test.
        SaveData live = *SaveData::Instance();
        SaveData::DiscardInstance();
        TSL_SaveSystem::LoadProgress();
        SaveData stored = *SaveData::Instance();
        *SaveData::Instance() = live;
        return stored;
    }

    TSL_GameSettings* settings = nullptr;
    int closed = 0;

private:
    engine::ScopedConnection m_closed;
};

TEST_F(GameSettingsTest, SlidersAreHeardAtOnceDiscardRestoresAndOnlySaveWrites) {
    const auto file = folder.data() / "SaveData.sav";
    // Taken before any change as the baseline for the discard check. This call throws if the save
    // file does not exist yet.
    const auto written = std::filesystem::last_write_time(file);
    // An unusual scale, so that a menu that altered it on opening would be noticed.
    runtime->time().SetTimeScale(0.3);
    settings->OpenSettings(false);
    EXPECT_TRUE(settings->isOpen());
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), 0.3) << "the menu leaves the time scale alone";

    settings->MusicSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.25f);
    settings->GraphicsDropdown->SetValue(0);
    EXPECT_EQ(runtime->graphics().qualityLevel(), 0);
    settings->DiscardSettings();
    EXPECT_FALSE(settings->isOpen());
    EXPECT_EQ(closed, 1);
    // Closing sets the default time scale and does not bring back the 0.3 from before.
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), TSLSettings::GetDefaultTimeScale());
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 1.0f);
    EXPECT_FLOAT_EQ(settings->MusicSlider->value(), 1.0f);
    EXPECT_EQ(settings->GraphicsDropdown->value(), 2);
    EXPECT_EQ(runtime->graphics().qualityLevel(), 2);
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "discard writes nothing";

    settings->OpenSettings(true);
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), TSLSettings::GetPauseTimeScale());
    settings->SFXSlider->SetValue(0.4f);
    settings->GraphicsDropdown->SetValue(1);
    settings->SaveSettings();
    EXPECT_EQ(closed, 2);
    SaveData stored = Reloaded();
    // The 0.25 tried and discarded earlier must not slip into this save, so the music volume is
    // still 1.0.
    EXPECT_FLOAT_EQ(stored.MusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(stored.SFXVolume, 0.4f);
    EXPECT_EQ(stored.GraphicsQuality, 1);

    settings->SFXSlider->SetValue(0.9f);
    settings->DiscardSettings();
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.4f) << "discard goes back to what was saved";
    EXPECT_FLOAT_EQ(settings->SFXSlider->value(), 0.4f);
}

TEST_F(GameSettingsTest, LaterCopiesInOtherScenesRemoveThemselves) {
    TSL_SFXController* sound = TSL_SFXController::Instance();
    // Loading the same scene again brings in a second copy of both templates. Equal pointers show
    // that the first instances stayed, and the counts of one show that the new copies are gone.
    FadeSystem::Instance()->LoadScene("Menu");
    Run(1.5);
    ASSERT_EQ(activeScene(), "Menu");
    EXPECT_EQ(TSL_GameSettings::Instance(), settings);
    EXPECT_EQ(TSL_SFXController::Instance(), sound);
    EXPECT_EQ(runtime->FindObjectsOfType<TSL_GameSettings>(true).size(), 1u);
    EXPECT_EQ(runtime->FindObjectsOfType<TSL_SFXController>(true).size(), 1u);
    EXPECT_FALSE(settings->isOpen());
}

}  // namespace
}  // namespace tessel
