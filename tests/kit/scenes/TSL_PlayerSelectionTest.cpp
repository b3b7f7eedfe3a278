/*
 * Tests the character selection screen: browsing, locks, buying with coins and leaving for the
 * next or previous scene. Each test prepares a saved level and coin balance, opens a screen built
 * in code with a list of characters, and then drives the controller by its methods or buttons. The
 * controller joins three sources: the character list, the ownership entries in SaveData and the
 * settings. Ownership and list share the same index from 0, while the choice stored in GameManager
 * counts from 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SelectionScreenFixture.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "kit/scenes/TSL_PlayerSelection.h"

namespace tessel {
namespace {

using test::SelectionRuntime;

// Builds a character without its model, which OpenCharacterScreen fills in later. The three
// default attributes match the default of three bars, and each is a percentage: 70 fills a bar to
// 0.7.
PlayerAttributes Player(std::string name, ItemPurchaseTypes type, int32_t price = 0,
                        int32_t levelRequired = 0, std::vector<int32_t> attributes = {50, 60, 70}) {
    PlayerAttributes player;
    player.PlayerName = std::move(name);
    player.PlayerInfo = "How to get " + player.PlayerName;
    player.PurchaseType = type;
    player.VirtualItemPrice = price;
    player.LevelRequired = levelRequired;
    player.Attributes = std::move(attributes);
    return player;
}

// The character screen built in code, with every element of its screen record.
struct CharacterScreen {
    TSL_PlayerSelection* screen = nullptr;
    engine::Text* name = nullptr;
    engine::Text* info = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* price = nullptr;
    engine::Object* infoPanel = nullptr;
    engine::Object* levelPanel = nullptr;
    engine::Button* purchase = nullptr;
    engine::Button* play = nullptr;
    engine::Button* next = nullptr;
    engine::Button* previous = nullptr;
    std::vector<engine::Image*> bars;
    std::vector<engine::Object*> models;

    // True only if the model at index is active and all the others are not, so it also catches a
    // model left visible after browsing.
    bool Shows(size_t index) const {
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf() != (i == index)) return false;
        return true;
    }
    bool PurchaseShown() const { return purchase->object().activeSelf(); }
};

// Opens the screen as a scene load does: every field is set before the controller wakes.
CharacterScreen OpenCharacterScreen(SelectionRuntime& rt, std::vector<PlayerAttributes> players,
                                    size_t barCount = 3) {
    CharacterScreen s;
    // Open until the return, so the controller wakes with its characters and UI complete.
    engine::Runtime::AwakeBatch batch(*rt.runtime);
    s.name = &rt.MakeText("Name");
    s.coins = &rt.MakeText("Coins");
    s.infoPanel = &rt.Make("InfoPanel");
    s.info = &rt.MakeText("InfoText", s.infoPanel);
    s.levelPanel = &rt.Make("LevelPanel");
    s.levelText = &rt.MakeText("LevelText", s.levelPanel);
    s.purchase = &rt.MakeButton("Purchase");
    s.price = &rt.MakeText("Price", &s.purchase->object());
    s.play = &rt.MakeButton("Play");
    s.next = &rt.MakeButton("Next");
    s.previous = &rt.MakeButton("Previous");
    // The starting fill of 0.25 equals no attribute used in these tests, so a bar that was never
    // written stands out.
    for (size_t i = 0; i < barCount; ++i) s.bars.push_back(&rt.MakeBar("Bar", 0.25f));
    for (size_t i = 0; i < players.size(); ++i) {
        s.models.push_back(&rt.Make("Model" + std::to_string(i)));
        // The list was passed by value, so linking it to this runtime's models leaves the shared
        // constant below unchanged for the next test.
        players[i].PlayerObject = s.models.back();
    }
    s.screen = &rt.Make("PlayerSelection").AddComponent<TSL_PlayerSelection>();
    s.screen->Players = std::move(players);
    Selection_UI& ui = s.screen->SelectionUI;
    ui.PlayerName = s.name;
    ui.PlayerInfoText = s.info;
    ui.CoinsAmount = s.coins;
    ui.LevelRequiredText = s.levelText;
    ui.PurchaseAmount_Virtual = s.price;
    ui.PlayerInfoObject = s.infoPanel;
    ui.LevelRequiredObj = s.levelPanel;
    ui.PurchaseButton_Virtual = s.purchase;
    ui.PlayLevel = s.play;
    ui.NextPlayer = s.next;
    ui.PreviousPlayer = s.previous;
    for (engine::Image* bar : s.bars) ui.AtrributeFillBars.emplace_back(bar);
    return s;
}

// One free character, one opened by level and two sold for coins. Tests reach them by counting
// SelectNext calls, so the order matters: one call leads to Ranger, two to Heavy, three to Ghost.
const std::vector<PlayerAttributes> kFourCharacters = {
    Player("Scout", ItemPurchaseTypes::None),
    Player("Ranger", ItemPurchaseTypes::LevelBased, 0, 5),
    Player("Heavy", ItemPurchaseTypes::VirtualItem, 100),
    Player("Ghost", ItemPurchaseTypes::VirtualItem, 300),
};

// The record starts with no ownership list for these characters; opening the screen must size it
// to four, unlock the first and write it to the file.
TEST(TSL_PlayerSelection, FirstStartOwnsTheFirstCharacterAndSavesTheSizedList) {
    SelectionRuntime rt;
    rt.PrepareSave(1, 40);
    CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);

    const std::vector<PlayerData> expected = {PlayerData(true), PlayerData(false),
                                              PlayerData(false), PlayerData(false)};
    EXPECT_EQ(SaveData::Instance()->PlayersData, expected);
    EXPECT_EQ(rt.ReloadSave().PlayersData, expected) << "the sized list reaches the file";
    EXPECT_EQ(TSLSettings::GetTotalPlayers(), 4);
    EXPECT_EQ(s.screen->CurrentScene, Scenes::PlayerSelection);
    EXPECT_EQ(s.coins->text, "40");
    EXPECT_EQ(s.name->text, "Scout");
    EXPECT_TRUE(s.Shows(0));
    EXPECT_FLOAT_EQ(s.bars[2]->fillAmount(), 0.7f);
    EXPECT_TRUE(s.play->interactable);
    EXPECT_FALSE(s.previous->interactable);
    EXPECT_TRUE(s.next->interactable);
    EXPECT_FALSE(s.infoPanel->activeSelf()) << "an open character shows no lock info";
}

// Two saved entries grow to four, the new ones locked. Five entries for four characters stay five,
// so ownership of a character missing from the list is not lost.
TEST(TSL_PlayerSelection, OwnershipListGrowsToTheCharactersButIsNeverShortened) {
    struct Case {
        std::vector<PlayerData> saved;
        std::vector<PlayerData> expected;
    };
    const PlayerData owned(true), locked(false);
    const std::vector<Case> cases = {
        {{owned, owned}, {owned, owned, locked, locked}},
        {{owned, locked, owned, owned, owned}, {owned, locked, owned, owned, owned}},
    };
    for (const Case& c : cases) {
        SelectionRuntime rt;
        // PrepareSave hands back the record itself, so the list can be replaced before the screen
        // reads it.
        rt.PrepareSave(1, 0).PlayersData = c.saved;
        OpenCharacterScreen(rt, kFourCharacters);
        EXPECT_EQ(rt.ReloadSave().PlayersData, c.expected) << c.saved.size() << " saved entries";
    }
}

TEST(TSL_PlayerSelection, LevelBasedCharacterOpensAtItsRequiredLevel) {
    // The levels on either side of the limit: with 5 required, 4 keeps Ranger locked and 5 opens
    // it.
    for (int32_t level : {4, 5}) {
        SelectionRuntime rt;
        rt.PrepareSave(level, 0);
        CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
        s.screen->SelectNext();
        ASSERT_EQ(s.name->text, "Ranger");
        ASSERT_TRUE(s.Shows(1));
        bool locked = level < 5;
        EXPECT_EQ(s.play->interactable, !locked) << "level " << level;
        EXPECT_EQ(s.infoPanel->activeSelf(), locked) << "level " << level;
        EXPECT_EQ(s.levelPanel->activeSelf(), locked) << "level " << level;
        EXPECT_FALSE(s.PurchaseShown()) << "a level-based character is never bought";
        if (locked) {
            EXPECT_EQ(s.info->text, "How to get Ranger");
            EXPECT_EQ(s.levelText->text, "5");
        }
    }
}

TEST(TSL_PlayerSelection, LockedCoinCharacterOffersItsPriceAndHidesTheLevelPanel) {
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
    s.screen->SelectNext();
    // The level panel must really be showing for Ranger first, or finding it hidden for Heavy
    // would prove nothing.
    ASSERT_TRUE(s.levelPanel->activeSelf());
    s.screen->SelectNext();
    EXPECT_EQ(s.name->text, "Heavy");
    EXPECT_TRUE(s.PurchaseShown());
    EXPECT_EQ(s.price->text, "100");
    EXPECT_EQ(s.info->text, "How to get Heavy");
    EXPECT_FALSE(s.play->interactable);
    EXPECT_FALSE(s.levelPanel->activeSelf()) << "left over from the level-based character";
    // Moves from one character on sale to another, so the purchase button is set up twice. A
    // handler left from the first time would make one press run two purchases.
    s.screen->SelectNext();
    EXPECT_EQ(s.price->text, "300");
    EXPECT_EQ(s.purchase->onClick.listenerCount(), 1u) << "each refresh replaces the handler";
}

// A balance equal to the price is enough: 100 coins buy Heavy and leave 0, while 99 buy nothing
// and stay 99.
TEST(TSL_PlayerSelection, BuyingWithCoinsUnlocksOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        int32_t coins;
        bool bought;
        int32_t coinsAfter;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {100, true, 0, "Player Unlocked", "You have unlocked Heavy."},
        {99, false, 99, "Purchase Failed", "You need 100 coins to buy this item."},
    };
    for (const Case& c : cases) {
        SelectionRuntime rt;
        rt.PrepareSave(1, c.coins);
        CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
        s.screen->SelectNext();
        s.screen->SelectNext();
        // With the file gone, its presence after the press shows that the press itself saved, and
        // not the opening of the screen.
        std::filesystem::remove(rt.SaveFile());

        s.purchase->Press();

        const engine::AlertRecord* alert = rt.runtime->services().alerts().top();
        ASSERT_NE(alert, nullptr) << c.coins;
        EXPECT_EQ(alert->title, c.title);
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"Ok"});
        ASSERT_TRUE(std::filesystem::exists(rt.SaveFile())) << "saved either way";
        SaveData saved = rt.ReloadSave();
        EXPECT_EQ(saved.Coins, c.coinsAfter);
        EXPECT_EQ(saved.PlayersData[2].isUnlocked, c.bought);
        // Ghost costs coins as well, so it must stay locked: a purchase touches only the character
        // on display.
        EXPECT_FALSE(saved.PlayersData[3].isUnlocked);
        EXPECT_EQ(s.coins->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(s.play->interactable, c.bought);
        EXPECT_EQ(s.PurchaseShown(), !c.bought);
    }
}

TEST(TSL_PlayerSelection, BrowseButtonsFollowThePositionAndStopAtTheEnds) {
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    // A single character is both first and last, so neither browse button may be usable.
    CharacterScreen single = OpenCharacterScreen(rt, {Player("Solo", ItemPurchaseTypes::None)});
    EXPECT_FALSE(single.previous->interactable);
    EXPECT_FALSE(single.next->interactable);

    CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
    s.screen->SelectPrevious();
    EXPECT_EQ(s.screen->currentPlayer, 0) << "nothing before the first";
    // Five steps over four characters try to go past the end; the index must stop at 3 rather than
    // wrap round.
    for (int i = 0; i < 5; ++i) s.screen->SelectNext();
    EXPECT_EQ(s.screen->currentPlayer, 3) << "nothing after the last";
    EXPECT_TRUE(s.Shows(3));
    EXPECT_TRUE(s.previous->interactable);
    EXPECT_FALSE(s.next->interactable);
    // Index 2 has neighbours on both sides, so both buttons come back.
    s.screen->SelectPrevious();
    EXPECT_TRUE(s.previous->interactable);
    EXPECT_TRUE(s.next->interactable);
}

// Brute has four attributes for three bars, so none of the bars is written: the first stays at
// Scout's 0.5 instead of becoming 0.1. The message numbers characters from 1, which makes index 1
// Player # 2.
TEST(TSL_PlayerSelection, MismatchedBarsKeepTheirFillsAndNameTheCharacter) {
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    engine::LogCapture log;
    CharacterScreen s =
        OpenCharacterScreen(rt, {Player("Scout", ItemPurchaseTypes::None),
                                 Player("Brute", ItemPurchaseTypes::None, 0, 0, {10, 20, 30, 40})});
    EXPECT_FLOAT_EQ(s.bars[0]->fillAmount(), 0.5f);
    s.screen->SelectNext();
    EXPECT_FLOAT_EQ(s.bars[0]->fillAmount(), 0.5f) << "the first character's fills stay";
    EXPECT_TRUE(log.Contains(
        "Tessel: Quanitity of UI attribute fillbars and Player # 2 atrributes do not match !"));
}

TEST(TSL_PlayerSelection, WithLockingOffAnyCharacterIsTakenWithoutPaying) {
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    // Set before the screen opens, so that its first refresh already treats every character as
    // open.
    TSLSettings::Instance().LockPlayers = false;
    CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
    s.screen->SelectNext();
    s.screen->SelectNext();
    EXPECT_FALSE(s.PurchaseShown());
    EXPECT_TRUE(s.play->interactable);
    // Heavy costs 100 and the balance is 0, yet the choice is accepted: index 2 is stored as
    // player 3 and no coins are taken.
    s.screen->NextButton();
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 3);
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

TEST(TSL_PlayerSelection, NextStoresTheOneBasedChoiceAndMovesOnOnce) {
    SelectionRuntime rt;
    // Level 5 is what Ranger requires; with less, the character would be locked and Next could not
    // take it.
    rt.PrepareSave(5, 0);
    CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
    s.screen->SelectNext();
    s.screen->NextButton();
    // Browsing back after Next and pressing it again must not replace the stored choice, and the
    // later Back must not redirect the scene change.
    s.screen->SelectPrevious();
    s.screen->NextButton();
    s.screen->BackButton();
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2) << "the second tap changed nothing";
    EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::PlayerSelection);
    EXPECT_EQ(rt.SceneAfterAFrame(), "WeaponSelection");
}

// Only level mode passes through the level selection on its way here, so the other two modes go
// back to the main menu.
TEST(TSL_PlayerSelection, BackReturnsToThePreviousSceneOnlyInLevelMode) {
    struct Case {
        GameMode mode;
        const char* scene;
    };
    for (Case c :
         {Case{GameMode::LevelMode, "LevelSelection"}, Case{GameMode::SurvivalMode, "MainMenu"},
          Case{GameMode::SandboxMode, "MainMenu"}}) {
        SelectionRuntime rt;
        rt.PrepareSave(1, 0);
        // The mode is held by the shared GameManager, so every case sets it before opening the
        // screen.
        GameManager::Instance().CurrentGameMode = c.mode;
        CharacterScreen s = OpenCharacterScreen(rt, kFourCharacters);
        s.screen->BackButton();
        EXPECT_EQ(rt.SceneAfterAFrame(), c.scene);
    }
}

}  // namespace
}  // namespace tessel
