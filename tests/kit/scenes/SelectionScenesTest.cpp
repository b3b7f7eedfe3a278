/*
 * Runs the game's own level, character and weapon selection scenes against a prepared progress
 * record and checks what a player would see, hear and pay. Each test opens a scene, finds its
 * screen component, then presses buttons by object path and reads back the game state, the shown
 * texts and the sound sources. Opening must come first, because it starts the runtime and fills in
 * the sound controller pointer that the sound checks read. Sound effects and background music are
 * read from separate audio sources, so a click can be checked without disturbing the music check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/save/SaveData.h"
#include "kit/scenes/TSL_LevelSelection.h"
#include "kit/scenes/TSL_PlayerSelection.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/scenes/WeaponSelectionManager.h"

namespace tessel {
namespace {

// The game's own selection scenes, loaded with the game's resources: every element they
// reference resolves, and their buttons sound through the sound controller they carry.
class SelectionScenes : public test::SceneFlowFixture {
protected:
    // Loads the game's scene over a prepared progress record and runs its first frame.
    void Open(const std::string& scene, int32_t level, int32_t coins) {
        // The progress record is filled in before the scene starts, so the first frame already
        // builds the screen from this level and these coins.
        UseGameScene(scene);
        SaveData& save = SaveData::CreateInstance();
        save.Level = level;
        save.Coins = coins;
        StartIn(scene);
        runtime->RunFrames(1);
        sound = TSL_SFXController::Instance();
        ASSERT_NE(sound, nullptr) << scene << " carries the sound controller";
    }
    // Gives the clip only while the effects source is still playing it, so call it right after the
    // tap. Silence or a missing source gives an empty string.
    std::string LastSound() const {
        const engine::AudioSource* source = sound->SFXAudioSource.get();
        return source && source->isPlaying() ? source->clip.path() : "";
    }
    // Returns a reference, so the fallback is a static string that outlives the call. A wrong path
    // or an object without text then shows up as "<missing>" in the failed comparison instead of
    // crashing.
    const std::string& Shown(const char* path) const {
        static const std::string kMissing = "<missing>";
        engine::Object* object = runtime->Find(path);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : kMissing;
    }
    // Presses the button component directly, so no screen position is involved. False means that
    // the path leads to no button.
    bool Tap(const char* path) const {
        engine::Object* object = runtime->Find(path);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) return false;
        button->Press();
        return true;
    }

    TSL_SFXController* sound = nullptr;
};

TEST_F(SelectionScenes, LevelGridOfTheGameOpensTheReachedLevelsAndClicks) {
    Open("LevelSelection", 2, 0);
    auto* screen = runtime->FindObjectOfType<TSL_LevelSelection>();
    ASSERT_NE(screen, nullptr);
    // One tile per level the game has.
    ASSERT_EQ(screen->LevelButtons.size(), static_cast<size_t>(TSLSettings::GetPlayableLevels()));
    // The record holds level 2. A count of two open tiles, with the first two both open, leaves no
    // room for a later tile to be open as well.
    std::vector<bool> open;
    for (const auto& button : screen->LevelButtons) open.push_back(button->interactable);
    EXPECT_EQ(std::count(open.begin(), open.end(), true), 2);
    EXPECT_TRUE(open[0] && open[1]);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(Shown("Canvas/LevelsPanel/2/Face/Label"), "2");
    EXPECT_EQ(Shown("Canvas/LevelsPanel/3/Face/Label"), "3");

    // The reached level 2 was current before the tap, so a change to 1 can only come from this
    // tile.
    ASSERT_TRUE(Tap("Canvas/LevelsPanel/1"));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(LastSound(), "Sounds/Click");
    EXPECT_EQ(sound->BGAudioSource->clip.path(), "Sounds/MenuMusic");
    EXPECT_FALSE(log->Contains("LevelInfo text string"));
}

TEST_F(SelectionScenes, CharacterScreenOfTheGameShowsEveryElementAndBuysWithTheCoinSound) {
    Open("PlayerSelection", 1, 600);
    auto* screen = runtime->FindObjectOfType<TSL_PlayerSelection>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Players.size(), 3u);
    const Selection_UI& ui = screen->SelectionUI;
    EXPECT_TRUE(ui.PlayerName && ui.PlayerInfoText && ui.CoinsAmount && ui.LevelRequiredText &&
                ui.PurchaseAmount_Virtual && ui.PlayerInfoObject && ui.LevelRequiredObj &&
                ui.PurchaseButton_Virtual && ui.PlayLevel && ui.NextPlayer && ui.PreviousPlayer);
    // Each attribute of a character needs a fill bar to show it, so the two lists must be equally
    // long.
    for (const auto& player : screen->Players) {
        EXPECT_TRUE(player.PlayerObject) << player.PlayerName;
        EXPECT_EQ(player.Attributes.size(), ui.AtrributeFillBars.size()) << player.PlayerName;
    }
    EXPECT_EQ(sound->BGAudioSource->clip.path(), "Sounds/MenuMusic");

    ASSERT_TRUE(Tap("Canvas/NextButton"));
    EXPECT_EQ(LastSound(), "Sounds/Click");
    // Two steps forward lead to the third character, index 2. The purchase type is asserted before
    // buying, since only a coin purchase makes the checks below meaningful.
    ASSERT_TRUE(Tap("Canvas/NextButton"));
    ASSERT_EQ(screen->Players[2].PurchaseType, ItemPurchaseTypes::VirtualItem);
    ASSERT_TRUE(Tap("Canvas/StatsPanel/PurchaseButton"));
    EXPECT_EQ(LastSound(), "Sounds/Purchase");
    // The price is read from the scene, so it can be retuned without touching this test as long as
    // 600 coins cover it. A price of 400, for instance, would have to leave 200.
    EXPECT_EQ(SaveData::Instance()->Coins, 600 - screen->Players[2].VirtualItemPrice);
    EXPECT_FALSE(log->Contains("do not match"));
}

TEST_F(SelectionScenes, WeaponScreenOfTheGameStartsNoMusicOfItsOwn) {
    Open("WeaponSelection", 1, 0);
    auto* screen = runtime->FindObjectOfType<WeaponSelectionManager>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Weapons.size(), 3u);
    for (const auto& weapon : screen->Weapons) {
        EXPECT_TRUE(weapon.weaponObject) << weapon.weaponName;
        EXPECT_EQ(weapon.Attributes.size(), screen->SelectionUI.AtrributeFillBars.size());
    }
    EXPECT_FALSE(sound->BGAudioSource->isPlaying());
    EXPECT_EQ(Shown("Canvas/StatsPanel/Name"), "Pistol");
}

}  // namespace
}  // namespace tessel
