/*
 * Checks the records that levels, players, weapons and rewards are authored with, first as plain
 * values and then as read from a scene file. Most tests fill a record in memory and ask it one
 * question, such as whether an item is unlocked or what a finish pays. The last two write scene
 * JSON into a KitFolder, register DefinitionsHolder with the runtime and load the scene, which
 * exercises reflected fields, object references, event bindings and error reports together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../KitTestRuntime.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "kit/game/GameDefinitions.h"
#include "kit/save/SaveData.h"

namespace tessel {
namespace {

// A component authoring the records the way the game controller and selection screens do.
class DefinitionsHolder : public engine::Component {
public:
    std::vector<LevelData> Levels;
    SandboxData Sandbox;
    std::vector<PlayerAttributes> Players;
    std::vector<WeaponAttributes> Weapons;
    GamePlayUI Interface;
    int completed = 0;
    void Completed() { ++completed; }
    // These strings are the keys used in the scene JSON below and must match it. Completed is
    // registered so that an authored event can call it by name.
    static void Reflect(engine::TypeBuilder<DefinitionsHolder>& type) {
        type.Name("DefinitionsHolder")
            .Field("Levels", &DefinitionsHolder::Levels)
            .Field("Sandbox", &DefinitionsHolder::Sandbox)
            .Field("Players", &DefinitionsHolder::Players)
            .Field("Weapons", &DefinitionsHolder::Weapons)
            .Field("Interface", &DefinitionsHolder::Interface)
            .Method("Completed", &DefinitionsHolder::Completed);
    }
};

// One row of the unlock rule: savedFlags are the purchases in the save, and index is the position
// of the item being asked about.
struct UnlockCase {
    const char* name;
    ItemPurchaseTypes type;
    int32_t levelRequired;
    int32_t savedLevel;
    std::vector<bool> savedFlags;
    size_t index;
    bool unlocked;
};

TEST(GameDefinitions, UnlockRuleForCharactersAndWeapons) {
    // A level-based item opens at its level or above: 3 of 3 passes, 2 of 3 fails. A bought item
    // depends only on its own flag: with true, false, true, index 1 stays locked even at level 99.
    // Index 3 in a list of one counts as not bought and must not be read past the end.
    const std::vector<UnlockCase> cases = {
        {"free", ItemPurchaseTypes::None, 5, 1, {}, 0, true},
        {"level reached exactly", ItemPurchaseTypes::LevelBased, 3, 3, {}, 1, true},
        {"level one short", ItemPurchaseTypes::LevelBased, 3, 2, {}, 1, false},
        {"level passed", ItemPurchaseTypes::LevelBased, 3, 9, {}, 1, true},
        {"bought", ItemPurchaseTypes::VirtualItem, 0, 1, {true, false, true}, 2, true},
        {"not bought, any level",
         ItemPurchaseTypes::VirtualItem,
         1,
         99,
         {true, false, true},
         1,
         false},
        {"beyond the saved list", ItemPurchaseTypes::VirtualItem, 0, 1, {true}, 3, false},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData save;
        save.Level = c.savedLevel;
        // Both lists get the same flags so that one row serves characters and weapons; which list
        // each of them reads is settled by the next test.
        for (bool flag : c.savedFlags) {
            save.PlayersData.emplace_back(flag);
            save.WeaponsData.emplace_back(flag);
        }
        PlayerAttributes player;
        player.PurchaseType = c.type;
        player.LevelRequired = c.levelRequired;
        EXPECT_EQ(player.IsUnlocked(c.index, save), c.unlocked);

        WeaponAttributes weapon;
        weapon.PurchaseType = c.type;
        weapon.LevelRequired = c.levelRequired;
        EXPECT_EQ(weapon.IsUnlocked(c.index, save), c.unlocked);
    }
}

TEST(GameDefinitions, WeaponsReadTheirOwnSavedFlags) {
    SaveData save;
    // Opposite flags at the same index, so reading the other kind's list would give the wrong
    // answer both ways.
    save.PlayersData = {PlayerData(true)};
    save.WeaponsData = {WeaponData(false)};
    WeaponAttributes weapon;
    weapon.PurchaseType = ItemPurchaseTypes::VirtualItem;
    PlayerAttributes player;
    player.PurchaseType = ItemPurchaseTypes::VirtualItem;
    EXPECT_FALSE(weapon.IsUnlocked(0, save));
    EXPECT_TRUE(player.IsUnlocked(0, save));
    EXPECT_TRUE(weapon.VirtualItemBasedUnlock());
    EXPECT_FALSE(weapon.LevelBasedUnlock());
}

TEST(GameDefinitions, TimeLimitAndRemainingPercentage) {
    LevelData oneSecond;
    oneSecond.Minutes = 0;
    oneSecond.Seconds = 1;
    EXPECT_EQ(oneSecond.GetTimeLimit(), 1);

    LevelData level;
    level.Minutes = 1;
    level.Seconds = 30;
    level.EnableTimer = false;
    // The limit holds with the timer off; an untouched clock rates 100 percent.
    EXPECT_EQ(level.GetTimeLimit(), 90);
    // The argument is the time left, not the time used: 45 of 90 seconds gives 50 percent.
    EXPECT_FLOAT_EQ(level.RemainingTimePercentage(90.0f), 100.0f);
    EXPECT_FLOAT_EQ(level.RemainingTimePercentage(45.0f), 50.0f);

    LevelData noLimit;
    noLimit.Seconds = 0;
    // With no limit there is nothing to divide by; the expected answer is 0 rather than an
    // infinity or a NaN.
    EXPECT_FLOAT_EQ(noLimit.RemainingTimePercentage(10.0f), 0.0f);
}

TEST(GameDefinitions, RewardTiersIncludeBothBounds) {
    RewardData reward;
    // Each tier is a pair of lowest and highest value, followed by the amount it pays.
    reward.RewardConditions = {{{0.0f, 49.0f}, 10}, {{50.0f, 100.0f}, 30}};
    EXPECT_EQ(reward.AmountFor(0.0f), 10);
    EXPECT_EQ(reward.AmountFor(49.0f), 10);
    EXPECT_EQ(reward.AmountFor(50.0f), 30);
    EXPECT_EQ(reward.AmountFor(100.0f), 30);
    // 49.5 falls in the gap between the tiers. The answer is then no value at all, which a caller
    // can tell apart from a reward of 0.
    EXPECT_EQ(reward.AmountFor(49.5f), std::nullopt);
}

TEST(GameDefinitions, RewardTiersThatShareABoundaryPayTheLaterOne) {
    RewardData reward;
    // The order of the list matters where tiers overlap. 50 lies in the first two and pays 30, 10
    // lies in the first and third and pays 5, while 11 lies only in the first and pays 10.
    reward.RewardConditions = {{{0.0f, 50.0f}, 10}, {{50.0f, 100.0f}, 30}, {{0.0f, 10.0f}, 5}};
    EXPECT_EQ(reward.AmountFor(49.0f), 10);
    EXPECT_EQ(reward.AmountFor(50.0f), 30);
    EXPECT_EQ(reward.AmountFor(10.0f), 5);
    EXPECT_EQ(reward.AmountFor(11.0f), 10);
}

TEST(GameDefinitions, ScenesPrintAsTheirSceneNames) {
    EXPECT_EQ(SceneName(Scenes::LoadingScreen), "LoadingScreen");
    EXPECT_EQ(SceneName(Scenes::GamePlay), "GamePlay");
    // Going through the number also fixes the place of PlayerSelection in the enumeration: a scene
    // inserted ahead of it would shift it and fail here.
    EXPECT_EQ(SceneName(static_cast<Scenes>(4)), "PlayerSelection");
}

TEST(GameDefinitions, SmallQueries) {
    SandboxData sandbox;
    EXPECT_DOUBLE_EQ(sandbox.SecondsPerTick(), 360.0);

    PlayerAttributesGameplay empty;
    EXPECT_EQ(empty.GetPlayerName(), "No Player Assigned !");
    test::KitFolder folder;
    auto runtime = folder.Start();
    PlayerAttributesGameplay assigned;
    assigned.PlayerObject = &runtime->CreateObject("Soldier");
    EXPECT_EQ(assigned.GetPlayerName(), "Soldier");

    ObjectivesInfo objective;
    // The query is true while no marker is assigned and turns false once there is one.
    EXPECT_TRUE(objective.ShowMarkerInfo());
    objective.ObjectiveMarker = &runtime->CreateObject("Marker");
    EXPECT_FALSE(objective.ShowMarkerInfo());
}

TEST(GameDefinitions, ScenesAuthorTheRecords) {
    test::KitFolder folder;
    // The path climbs out of content/resources into content/scenes, where LoadScene finds the file
    // by its bare name. A reference such as "Level1/Spawn" names a child through its parent.
    folder.WriteResource("../scenes/Authored.json", R"({"objects": [
      {"name": "Level1", "children": [{"name": "Spawn"}, {"name": "Crate"}, {"name": "Marker"}]},
      {"name": "Timer", "components": [{"type": "Text"}]},
      {"name": "Holder", "components": [{"type": "DefinitionsHolder",
        "Levels": [{
          "LevelName": "Docks", "LevelObject": {"ref": "Level1"},
          "PrimaryPlayer": {"PlayerIndex": 1, "SpawnPoint": {"ref": "Level1/Spawn"}},
          "Items": [{"Item": {"ref": "Level1/Crate"}, "SpawnPoint": {"ref": "Level1/Spawn"}}],
          "Objectives": [{"Instruction": "Reach the gate", "ObjectiveMarker": {"ref": "Level1/Marker"},
                          "OnObjectiveComplete": [{"target": "Holder", "component": "DefinitionsHolder",
                                                   "method": "Completed"}]}],
          "EnableTimer": true, "Minutes": 2, "Seconds": 5, "EnableRewards": true,
          "LevelRewards": [{"RewardType": "Gems",
                            "RewardConditions": [{"MinMaxTime": [10, 90], "RewardAmount": 25}]}]}],
        "Sandbox": {"TaskSequence": "Random", "GameplayMinutes": 8,
                    "TaskData": [{"TaskObject": {"ref": "Level1"}, "TaskBrief": "Patrol"}]},
        "Players": [{"PlayerName": "Scout", "Attributes": [40, 80], "PurchaseType": "VirtualItem",
                     "VirtualItemPrice": 500}],
        "Weapons": [{"weaponName": "Rifle", "PurchaseType": "LevelBased", "LevelRequired": 3}],
        "Interface": {"TimerText": {"ref": "Timer", "component": "Text"}}
      }]}
    ]})");
    auto runtime = folder.Start();
    // Registration comes before the load, because the scene names the component by its type
    // string.
    runtime->types().Register<DefinitionsHolder>();
    runtime->sceneManager().LoadScene("Authored");
    runtime->Step();

    auto* holder = runtime->FindObjectOfType<DefinitionsHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->Levels.size(), 1u);
    const LevelData& level = holder->Levels[0];
    EXPECT_EQ(level.GetLevelName(), "Docks");
    EXPECT_EQ(level.LevelObject.get(), runtime->Find("Level1"));
    EXPECT_EQ(level.PrimaryPlayer.PlayerIndex, 1);
    EXPECT_EQ(level.PrimaryPlayer.SpawnPoint.get(), runtime->Find("Level1/Spawn"));
    ASSERT_EQ(level.Items.size(), 1u);
    EXPECT_EQ(level.Items[0].Item.get(), runtime->Find("Level1/Crate"));
    // 2 minutes and 5 seconds: 2 * 60 + 5 = 125.
    EXPECT_EQ(level.GetTimeLimit(), 125);
    ASSERT_EQ(level.LevelRewards.size(), 1u);
    EXPECT_EQ(level.LevelRewards[0].RewardType, CurrencyTypes::Gems);
    // 90 is the upper bound of the authored [10, 90], so this shows both that the array became a
    // range and that its end is included.
    EXPECT_EQ(level.LevelRewards[0].AmountFor(90.0f), 25);
    ASSERT_EQ(level.Objectives.size(), 1u);
    // The event names the holder itself as its target, so the counter only moves if object,
    // component and method were all resolved.
    level.Objectives[0].OnObjectiveComplete.Invoke();
    EXPECT_EQ(holder->completed, 1);

    EXPECT_EQ(holder->Sandbox.TaskSequence, Sequences::Random);
    // The authored 8 minutes give 180, where the default sandbox above gives 360.
    EXPECT_DOUBLE_EQ(holder->Sandbox.SecondsPerTick(), 180.0);
    ASSERT_EQ(holder->Players.size(), 1u);
    EXPECT_TRUE(holder->Players[0].VirtualItemBasedUnlock());
    EXPECT_EQ(holder->Players[0].Attributes, (std::vector<int32_t>{40, 80}));
    ASSERT_EQ(holder->Weapons.size(), 1u);
    EXPECT_EQ(holder->Weapons[0].GetWeaponName(), "Rifle");
    EXPECT_TRUE(holder->Interface.TimerText);
}

TEST(GameDefinitions, AMisspelledFieldNamesTheFileObjectAndField) {
    test::KitFolder folder;
    // The field name is known here; it is the value that cannot be read, a word where Minutes
    // takes a number.
    folder.WriteResource("../scenes/Bad.json", R"({"objects": [
      {"name": "Holder", "components": [{"type": "DefinitionsHolder",
        "Levels": [{"LevelName": "Docks", "Minutes": "two"}]}]}]})");
    auto runtime = folder.Start();
    runtime->types().Register<DefinitionsHolder>();
    // Capturing starts before the load so that errors reported while the scene is read are
    // included.
    engine::LogCapture capture;
    runtime->sceneManager().LoadScene("Bad");
    runtime->Step();
    EXPECT_TRUE(capture.Contains("scenes/Bad.json"));
    EXPECT_TRUE(capture.Contains("Holder"));
    // The path carries the list index, which tells an author which of several levels to correct.
    EXPECT_TRUE(capture.Contains("Levels[0].Minutes"));
}

}  // namespace
}  // namespace tessel
