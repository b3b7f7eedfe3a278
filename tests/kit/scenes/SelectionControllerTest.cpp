/*
 * Runs one set of tests against both the character and the weapon selection screens, covering
 * ownership, locking, buying, browsing and leaving. Each test body is written once against a Kind
 * type, which maps neutral names such as Owned, Lock and Choice to the records and settings of one
 * screen. A test first prepares the save, then calls Open to build the elements and wake the
 * controller, and then acts through the controller's methods or the purchase button. Results are
 * read from the elements, from the save reloaded from disk, and from the shared GameManager and
 * settings. The save and the switches must be set before Open, because the controller reads them
 * as it wakes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "SelectionScreenFixture.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "kit/scenes/TSL_PlayerSelection.h"
#include "kit/scenes/WeaponSelectionManager.h"

namespace tessel {
namespace {

using test::SelectionRuntime;

// One selectable entry, before it is written in a screen's own record type.
struct ItemEntry {
    std::string name;
    // The type decides which condition opens the item: the price counts for VirtualItem and the
    // level for LevelBased.
    ItemPurchaseTypes type = ItemPurchaseTypes::None;
    int32_t price = 0;
    int32_t levelRequired = 0;
    // Three values match the three bars Open builds by default; a test that changes one count must
    // change the other or expect a mismatch error.
    std::vector<int32_t> attributes = {50, 60, 70};
};

// Declared ahead because each Kind's Bind takes an ItemScreen of that same Kind, while ItemScreen
// needs the Kind to be complete for its Controller type.
template <typename Kind>
struct ItemScreen;

// Each screen's vocabulary: its records, saved ownership list, switches and where it moves on.
struct Characters {
    using Controller = TSL_PlayerSelection;
    using Entry = PlayerData;
    using OtherEntry = WeaponData;
    // Goes into the expected alert titles and log messages, so it must match the word the
    // controller prints.
    static constexpr std::string_view kWord = "Player";
    static constexpr Scenes kScene = Scenes::PlayerSelection;
    static constexpr const char* kPreviousScene = "LevelSelection";
    static constexpr const char* kSceneAfterNext = "WeaponSelection";
    // Moving on directly leaves the loading screen's target as it was.
    static constexpr Scenes kNextSceneToLoad = Scenes::SplashScreen;

    // Translates a neutral entry into this screen's record. The "How to get" text is what a locked
    // item is expected to show in its info panel.
    static PlayerAttributes Make(const ItemEntry& entry, engine::Object* model) {
        PlayerAttributes player;
        player.PlayerName = entry.name;
        player.PlayerInfo = "How to get " + entry.name;
        player.PurchaseType = entry.type;
        player.VirtualItemPrice = entry.price;
        player.LevelRequired = entry.levelRequired;
        player.Attributes = entry.attributes;
        player.PlayerObject = model;
        return player;
    }
    // Returned by reference, so Open adds records to the controller's own list and not to a copy.
    static std::vector<PlayerAttributes>& Records(Controller& screen) { return screen.Players; }
    static int32_t Current(const Controller& screen) { return screen.currentPlayer; }
    static std::vector<Entry>& Owned(SaveData& save) { return save.PlayersData; }
    // The list belonging to the other screen, used to show that a purchase here leaves it
    // unchanged.
    static std::vector<OtherEntry>& OthersOwned(SaveData& save) { return save.WeaponsData; }
    static int32_t Total() { return TSLSettings::GetTotalPlayers(); }
    // A reference to the live setting: assigning false turns locking off for this screen, and it
    // has to happen before the screen opens.
    static bool& Lock() { return TSLSettings::Instance().LockPlayers; }
    static bool& OthersLock() { return TSLSettings::Instance().LockWeapons; }
    // One-based, unlike Current: the item at index 2 is stored as choice 3.
    static int32_t Choice() { return GameManager::Instance().CurrentPlayer; }
    static void Bind(Controller& screen, const ItemScreen<Characters>& s);
};

// Mirrors Characters with the two entry types, ownership lists and lock switches swapped, so a
// controller that used the other screen's data would fail the shared tests.
struct Weapons {
    using Controller = WeaponSelectionManager;
    using Entry = WeaponData;
    using OtherEntry = PlayerData;
    static constexpr std::string_view kWord = "Weapon";
    static constexpr Scenes kScene = Scenes::WeaponSelection;
    static constexpr const char* kPreviousScene = "PlayerSelection";
    static constexpr const char* kSceneAfterNext = "LoadingScreen";
    // Weapons move on through the loading screen, which therefore needs its target set to the
    // gameplay scene.
    static constexpr Scenes kNextSceneToLoad = Scenes::GamePlay;

    static WeaponAttributes Make(const ItemEntry& entry, engine::Object* model) {
        WeaponAttributes weapon;
        weapon.weaponName = entry.name;
        weapon.WeaponInfo = "How to get " + entry.name;
        weapon.PurchaseType = entry.type;
        weapon.VirtualItemPrice = entry.price;
        weapon.LevelRequired = entry.levelRequired;
        weapon.Attributes = entry.attributes;
        weapon.weaponObject = model;
        return weapon;
    }
    static std::vector<WeaponAttributes>& Records(Controller& screen) { return screen.Weapons; }
    static int32_t Current(const Controller& screen) { return screen.currentWeapon; }
    static std::vector<Entry>& Owned(SaveData& save) { return save.WeaponsData; }
    static std::vector<OtherEntry>& OthersOwned(SaveData& save) { return save.PlayersData; }
    static int32_t Total() { return TSLSettings::GetTotalWeapons(); }
    static bool& Lock() { return TSLSettings::Instance().LockWeapons; }
    static bool& OthersLock() { return TSLSettings::Instance().LockPlayers; }
    static int32_t Choice() { return GameManager::Instance().CurrentWeapon; }
    static void Bind(Controller& screen, const ItemScreen<Weapons>& s);
};

// The screen built in code; with Elements::Few only the name, coins, purchase and play elements
// and the bars exist, and the screen must tolerate the rest being unassigned.
enum class Elements { All, Few };

// Handles to the elements of one opened screen. The pointers own nothing, and those for elements
// that were not built stay null, so tests using Elements::Few must not read them.
template <typename Kind>
struct ItemScreen {
    typename Kind::Controller* screen = nullptr;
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

    // True only when the model at the index is active and the others are not, so a model left
    // visible from the item before fails the check too. An index past the end would pass if no
    // model were active.
    bool Shows(size_t index) const {
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf() != (i == index)) return false;
        return true;
    }
    // Looks at whether the button is active, not whether it can be pressed: the screen hides it
    // for items that cannot be bought.
    bool PurchaseShown() const { return purchase->object().activeSelf(); }
};

// Defined only here because it reads members of ItemScreen, which has to be complete. Null handles
// are passed on as they are and become the unassigned fields of the Few layout.
void Characters::Bind(Controller& screen, const ItemScreen<Characters>& s) {
    Selection_UI& ui = screen.SelectionUI;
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
    // Bars are appended in order, and bar i shows attribute i of the selected item.
    for (engine::Image* bar : s.bars) ui.AtrributeFillBars.emplace_back(bar);
}

// The same mapping as for characters, onto the weapon screen's own field names.
void Weapons::Bind(Controller& screen, const ItemScreen<Weapons>& s) {
    WeaponSelection_UI& ui = screen.SelectionUI;
    ui.WeaponName = s.name;
    ui.WeaponInfoText = s.info;
    ui.CoinsAmount = s.coins;
    ui.LevelRequiredText = s.levelText;
    ui.PurchaseAmount_Virtual = s.price;
    ui.WeaponInfoObject = s.infoPanel;
    ui.LevelRequiredObj = s.levelPanel;
    ui.PurchaseButton_Virtual = s.purchase;
    ui.PlayLevel = s.play;
    ui.NextWeapon = s.next;
    ui.PreviousWeapon = s.previous;
    for (engine::Image* bar : s.bars) ui.AtrributeFillBars.emplace_back(bar);
}

// Opens the screen as a scene load does: every field is set before the controller wakes.
template <typename Kind>
ItemScreen<Kind> Open(SelectionRuntime& rt, const std::vector<ItemEntry>& items,
                      size_t barCount = 3, Elements elements = Elements::All) {
    ItemScreen<Kind> s;
    // Holds back waking until the batch is destroyed as Open returns. Without it the controller
    // would wake inside AddComponent, before it had records or elements.
    engine::Runtime::AwakeBatch batch(*rt.runtime);
    s.name = &rt.MakeText("Name");
    s.coins = &rt.MakeText("Coins");
    s.purchase = &rt.MakeButton("Purchase");
    s.play = &rt.MakeButton("Play");
    if (elements == Elements::All) {
        s.infoPanel = &rt.Make("InfoPanel");
        s.info = &rt.MakeText("InfoText", s.infoPanel);
        s.levelPanel = &rt.Make("LevelPanel");
        s.levelText = &rt.MakeText("LevelText", s.levelPanel);
        // The price is a child of the purchase button, so it disappears together with the button.
        s.price = &rt.MakeText("Price", &s.purchase->object());
        s.next = &rt.MakeButton("Next");
        s.previous = &rt.MakeButton("Previous");
    }
    // The starting fill of 0.25 matches none of the attribute values used here, so a bar the
    // controller never filled can be told from one it did.
    for (size_t i = 0; i < barCount; ++i) s.bars.push_back(&rt.MakeBar("Bar", 0.25f));
    for (size_t i = 0; i < items.size(); ++i)
        s.models.push_back(&rt.Make("Model" + std::to_string(i)));
    // Record i is paired with model i below, which is what lets Shows check the selected index
    // against the visible model.
    s.screen = &rt.Make("Selection").AddComponent<typename Kind::Controller>();
    for (size_t i = 0; i < items.size(); ++i)
        Kind::Records(*s.screen).push_back(Kind::Make(items[i], s.models[i]));
    Kind::Bind(*s.screen, s);
    return s;
}

// One item for each way of opening, plus a second coin item that shows whether the price follows
// the selection and whether buying one leaves the other locked.
const std::vector<ItemEntry> kFourItems = {
    {"Scout", ItemPurchaseTypes::None},
    {"Ranger", ItemPurchaseTypes::LevelBased, 0, 5},
    {"Heavy", ItemPurchaseTypes::VirtualItem, 100},
    {"Ghost", ItemPurchaseTypes::VirtualItem, 300},
};

// Two attributes per item, so these need a screen opened with two bars. The required level and the
// price differ from those in kFourItems.
const std::vector<ItemEntry> kThreeItems = {
    {"Pistol", ItemPurchaseTypes::None, 0, 0, {40, 80}},
    {"Rifle", ItemPurchaseTypes::LevelBased, 0, 3, {40, 80}},
    {"Shotgun", ItemPurchaseTypes::VirtualItem, 250, 0, {40, 80}},
};

template <typename Kind>
class SelectionControllerTest : public ::testing::Test {};

// Gives the typed suites readable names; by default GoogleTest would number them.
struct KindNames {
    template <typename Kind>
    static std::string GetName(int) {
        return std::is_same_v<Kind, Characters> ? "TSL_PlayerSelection" : "WeaponSelectionManager";
    }
};

using Kinds = ::testing::Types<Characters, Weapons>;
TYPED_TEST_SUITE(SelectionControllerTest, Kinds, KindNames);

TYPED_TEST(SelectionControllerTest, FirstStartOwnsTheFirstItemAndSavesTheSizedList) {
    using Kind = TypeParam;
    using Entry = typename Kind::Entry;
    SelectionRuntime rt;
    // The first argument is the player's level and the second the coin balance.
    rt.PrepareSave(1, 40);
    ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);

    const std::vector<Entry> expected = {Entry(true), Entry(false), Entry(false), Entry(false)};
    EXPECT_EQ(Kind::Owned(*SaveData::Instance()), expected);
    // The list is read back from disk, because the check above sees only the copy in memory.
    SaveData saved = rt.ReloadSave();
    EXPECT_EQ(Kind::Owned(saved), expected) << "the sized list reaches the file";
    EXPECT_EQ(Kind::Total(), 4);
    EXPECT_EQ(s.screen->CurrentScene, Kind::kScene);
    EXPECT_EQ(s.coins->text, "40");
    EXPECT_EQ(s.name->text, "Scout");
    EXPECT_TRUE(s.Shows(0));
    // Attributes are on a scale of 100: the third value, 70, fills its bar to 0.7.
    EXPECT_FLOAT_EQ(s.bars[2]->fillAmount(), 0.7f);
    EXPECT_TRUE(s.play->interactable);
    EXPECT_FALSE(s.previous->interactable);
    EXPECT_TRUE(s.next->interactable);
    EXPECT_FALSE(s.infoPanel->activeSelf()) << "an open item shows no lock info";
}

TYPED_TEST(SelectionControllerTest, OwnershipListGrowsToTheItemsButIsNeverShortened) {
    using Kind = TypeParam;
    using Entry = typename Kind::Entry;
    struct Case {
        std::vector<Entry> saved;
        std::vector<Entry> expected;
    };
    const Entry owned(true), locked(false);
    // Two saved entries and four items give two added locked entries. Five saved entries stay
    // five, since cutting the list to four would lose an owned item; the locked second entry must
    // also stay locked.
    const std::vector<Case> cases = {
        {{owned, owned}, {owned, owned, locked, locked}},
        {{owned, locked, owned, owned, owned}, {owned, locked, owned, owned, owned}},
    };
    for (const Case& c : cases) {
        SelectionRuntime rt;
        // The saved list is replaced before Open, so the controller finds it when it wakes.
        Kind::Owned(rt.PrepareSave(1, 0)) = c.saved;
        Open<Kind>(rt, kFourItems);
        SaveData saved = rt.ReloadSave();
        EXPECT_EQ(Kind::Owned(saved), c.expected) << c.saved.size() << " saved entries";
    }
}

TYPED_TEST(SelectionControllerTest, LevelBasedItemOpensAtItsRequiredLevel) {
    using Kind = TypeParam;
    // The required level is 5, so 4 is the last locked level and 5 the first open one: reaching
    // the level is enough.
    for (int32_t level : {4, 5}) {
        SelectionRuntime rt;
        rt.PrepareSave(level, 0);
        ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);
        s.screen->SelectNext();
        ASSERT_EQ(s.name->text, "Ranger");
        ASSERT_TRUE(s.Shows(1));
        bool locked = level < 5;
        EXPECT_EQ(s.play->interactable, !locked) << "level " << level;
        EXPECT_EQ(s.infoPanel->activeSelf(), locked) << "level " << level;
        EXPECT_EQ(s.levelPanel->activeSelf(), locked) << "level " << level;
        EXPECT_FALSE(s.PurchaseShown()) << "a level-based item is never bought";
        if (locked) {
            EXPECT_EQ(s.info->text, "How to get Ranger");
            EXPECT_EQ(s.levelText->text, "5");
        }
    }
}

TYPED_TEST(SelectionControllerTest, LockedCoinItemOffersItsPriceAndHidesTheLevelPanel) {
    using Kind = TypeParam;
    SelectionRuntime rt;
    // With no coins the offer must still appear; whether the balance is enough is decided only
    // when the button is pressed.
    rt.PrepareSave(1, 0);
    ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);
    s.screen->SelectNext();
    // Confirms that the panel was showing on Ranger, otherwise finding it hidden on Heavy would
    // prove nothing.
    ASSERT_TRUE(s.levelPanel->activeSelf());
    s.screen->SelectNext();
    EXPECT_EQ(s.name->text, "Heavy");
    EXPECT_TRUE(s.PurchaseShown());
    EXPECT_EQ(s.price->text, "100");
    EXPECT_EQ(s.info->text, "How to get Heavy");
    EXPECT_FALSE(s.play->interactable);
    EXPECT_FALSE(s.levelPanel->activeSelf()) << "left over from the level-based item";
    s.screen->SelectNext();
    EXPECT_EQ(s.price->text, "300");
    // Handlers piling up while browsing would make a single press run more than one purchase.
    EXPECT_EQ(s.purchase->onClick.listenerCount(), 1u) << "each refresh replaces the handler";
}

TYPED_TEST(SelectionControllerTest, BuyingWithCoinsUnlocksOnlyWhenTheBalanceCoversThePrice) {
    using Kind = TypeParam;
    struct Case {
        int32_t coins;
        bool bought;
        int32_t coinsAfter;
        std::string title;
        const char* message;
    };
    // Heavy costs 100. A balance of exactly 100 buys it and leaves 0, while 99 is one short and
    // stays untouched.
    const Case cases[] = {
        {100, true, 0, std::string(Kind::kWord) + " Unlocked", "You have unlocked Heavy."},
        {99, false, 99, "Purchase Failed", "You need 100 coins to buy this item."},
    };
    for (const Case& c : cases) {
        SelectionRuntime rt;
        rt.PrepareSave(1, c.coins);
        ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);
        s.screen->SelectNext();
        s.screen->SelectNext();
        // Opening the screen has already written the file. Removing it means that a file found
        // after the press can only have been saved by the press.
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
        // Index 2 is Heavy, the item bought; index 3 is Ghost, which must stay locked in both
        // cases.
        EXPECT_EQ(Kind::Owned(saved)[2].isUnlocked, c.bought);
        EXPECT_FALSE(Kind::Owned(saved)[3].isUnlocked);
        EXPECT_EQ(s.coins->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(s.play->interactable, c.bought);
        EXPECT_EQ(s.PurchaseShown(), !c.bought);
    }
}

TYPED_TEST(SelectionControllerTest, ScreenWithFewElementsSizesItsOwnListAndBuysIntoIt) {
    using Kind = TypeParam;
    using Entry = typename Kind::Entry;
    using OtherEntry = typename Kind::OtherEntry;
    SelectionRuntime rt;
    SaveData& save = rt.PrepareSave(1, 300);
    // A single owned entry makes a change visible: the three items on this screen must not stretch
    // the other list to three.
    Kind::OthersOwned(save) = {OtherEntry(true)};
    // With Few, the info, level, price and browse elements are null, so opening, selecting and
    // buying all have to work without them.
    ItemScreen<Kind> s = Open<Kind>(rt, kThreeItems, 2, Elements::Few);
    EXPECT_EQ(Kind::Total(), 3);
    SaveData sized = rt.ReloadSave();
    EXPECT_EQ(Kind::Owned(sized), (std::vector<Entry>{Entry(true), Entry(false), Entry(false)}));
    EXPECT_EQ(s.screen->CurrentScene, Kind::kScene);

    s.screen->SelectNext();
    s.screen->SelectNext();
    ASSERT_EQ(s.name->text, "Shotgun");
    s.purchase->Press();

    const engine::AlertRecord* alert = rt.runtime->services().alerts().top();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, std::string(Kind::kWord) + " Unlocked");
    EXPECT_EQ(alert->message, "You have unlocked Shotgun.");
    SaveData saved = rt.ReloadSave();
    // Shotgun costs 250, so 300 - 250 = 50.
    EXPECT_EQ(saved.Coins, 50);
    EXPECT_TRUE(Kind::Owned(saved)[2].isUnlocked);
    EXPECT_EQ(Kind::OthersOwned(saved), std::vector<OtherEntry>{OtherEntry(true)})
        << "the other screen's list is not touched";
    EXPECT_EQ(s.coins->text, "50");
    EXPECT_TRUE(s.play->interactable);
}

TYPED_TEST(SelectionControllerTest, BrowseButtonsFollowThePositionAndStopAtTheEnds) {
    using Kind = TypeParam;
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    // With one item the first position is also the last, so neither direction is available.
    ItemScreen<Kind> single = Open<Kind>(rt, {{"Solo", ItemPurchaseTypes::None}});
    EXPECT_FALSE(single.previous->interactable);
    EXPECT_FALSE(single.next->interactable);

    // A second controller in the same runtime, with its own elements; the checks from here on use
    // only this one.
    ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);
    s.screen->SelectPrevious();
    EXPECT_EQ(Kind::Current(*s.screen), 0) << "nothing before the first";
    // Three steps reach the last of four items, and the other two must leave the index at 3
    // without wrapping round.
    for (int i = 0; i < 5; ++i) s.screen->SelectNext();
    EXPECT_EQ(Kind::Current(*s.screen), 3) << "nothing after the last";
    EXPECT_TRUE(s.Shows(3));
    EXPECT_TRUE(s.previous->interactable);
    EXPECT_FALSE(s.next->interactable);
    // Back to index 2, which has neighbours on both sides.
    s.screen->SelectPrevious();
    EXPECT_TRUE(s.previous->interactable);
    EXPECT_TRUE(s.next->interactable);
}

TYPED_TEST(SelectionControllerTest, MismatchedBarsKeepTheirFillsAndNameTheItem) {
    using Kind = TypeParam;
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    // Capturing starts before the screen opens, so messages logged while the controller wakes are
    // included.
    engine::LogCapture log;
    ItemScreen<Kind> s =
        Open<Kind>(rt, {{"Scout", ItemPurchaseTypes::None},
                        {"Brute", ItemPurchaseTypes::None, 0, 0, {10, 20, 30, 40}}});
    EXPECT_FLOAT_EQ(s.bars[0]->fillAmount(), 0.5f);
    s.screen->SelectNext();
    // Brute has four attributes for three bars. Filling the bars that do exist would show 0.1
    // here, so 0.5 proves that a mismatch leaves them as they were.
    EXPECT_FLOAT_EQ(s.bars[0]->fillAmount(), 0.5f) << "the first item's fills stay";
    // The number is one-based: Brute is at index 1 and is reported as # 2. The text is matched
    // literally.
    EXPECT_TRUE(log.Contains("Tessel: Quanitity of UI attribute fillbars and " +
                             std::string(Kind::kWord) + " # 2 atrributes do not match !"));
}

TYPED_TEST(SelectionControllerTest, FollowsItsOwnLockSwitchOnlyAndNamesItsItemInBarErrors) {
    using Kind = TypeParam;
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    Kind::OthersLock() = false;
    engine::LogCapture log;
    // Works on a copy, because the item lists are shared by the tests. Three attributes against
    // two bars then provoke the error for the second item.
    std::vector<ItemEntry> items = kThreeItems;
    items[1].attributes = {1, 2, 3};
    ItemScreen<Kind> s = Open<Kind>(rt, items, 2, Elements::Few);
    s.screen->SelectNext();
    // Rifle needs level 3 and the save is at level 1, so it stays locked as long as this screen's
    // own switch is on.
    EXPECT_FALSE(s.play->interactable) << "the other screen's switch does not open this one";
    EXPECT_TRUE(log.Contains("Quanitity of UI attribute fillbars and " + std::string(Kind::kWord) +
                             " # 2 atrributes do not match !"));
}

TYPED_TEST(SelectionControllerTest, WithLockingOffAnyItemIsTakenWithoutPaying) {
    using Kind = TypeParam;
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    Kind::Lock() = false;
    ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);
    s.screen->SelectNext();
    // Now on Heavy, which costs 100 coins while the balance is 0.
    s.screen->SelectNext();
    EXPECT_FALSE(s.PurchaseShown());
    EXPECT_TRUE(s.play->interactable);
    s.screen->NextButton();
    // Index 2 is stored as 3, and the untouched balance shows that nothing was charged.
    EXPECT_EQ(Kind::Choice(), 3);
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

TYPED_TEST(SelectionControllerTest, NextStoresTheOneBasedChoiceAndMovesOnOnce) {
    using Kind = TypeParam;
    struct Case {
        int32_t level;
        const std::vector<ItemEntry>* items;
        size_t bars;
        Elements elements;
    };
    // Each level is exactly what the second item requires (5 for Ranger, 3 for Rifle), so that
    // item is open and NextButton may take it.
    for (Case c :
         {Case{5, &kFourItems, 3, Elements::All}, Case{3, &kThreeItems, 2, Elements::Few}}) {
        SCOPED_TRACE(c.level);
        SelectionRuntime rt;
        rt.PrepareSave(c.level, 0);
        ItemScreen<Kind> s = Open<Kind>(rt, *c.items, c.bars, c.elements);
        s.screen->SelectNext();
        s.screen->NextButton();
        // If the screen still responded after the first NextButton, stepping back and pressing
        // again would store 1, and BackButton would lead to another scene. The stored 2 and the
        // expected next scene rule out both.
        s.screen->SelectPrevious();
        s.screen->NextButton();
        s.screen->BackButton();
        GameManager& manager = GameManager::Instance();
        EXPECT_EQ(Kind::Choice(), 2) << "the second tap changed nothing";
        EXPECT_EQ(manager.SessionStartScene, Kind::kScene);
        // Characters expects the target to be unchanged, weapons expects it to be set to gameplay.
        EXPECT_EQ(manager.NextSceneToLoad, Kind::kNextSceneToLoad);
        EXPECT_EQ(rt.SceneAfterAFrame(), Kind::kSceneAfterNext);
    }
}

TYPED_TEST(SelectionControllerTest, BackReturnsToThePreviousSceneOnlyInLevelMode) {
    using Kind = TypeParam;
    struct Case {
        GameMode mode;
        const char* scene;
    };
    // Only level mode steps back through the selection screens; the other two modes return
    // straight to the main menu from either screen.
    for (Case c :
         {Case{GameMode::LevelMode, Kind::kPreviousScene}, Case{GameMode::SurvivalMode, "MainMenu"},
          Case{GameMode::SandboxMode, "MainMenu"}}) {
        SelectionRuntime rt;
        rt.PrepareSave(1, 0);
        // Set before the screen opens, so the mode is in place whenever the controller reads it.
        GameManager::Instance().CurrentGameMode = c.mode;
        ItemScreen<Kind> s = Open<Kind>(rt, kFourItems);
        s.screen->BackButton();
        EXPECT_EQ(rt.SceneAfterAFrame(), c.scene);
    }
}

}  // namespace
}  // namespace tessel
