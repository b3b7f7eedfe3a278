#include <gtest/gtest.h>

#include "../KitTestRuntime.h"
#include "kit/save/SaveData.h"

namespace tessel {
namespace {

TEST(SaveData, CoinsAreAbbreviatedByTheirRawCount) {
    struct Case {
        int32_t coins;
        const char* shown;
    };
    const Case cases[] = {
        {-5, "-5"},        {999, "999"},         {1000, "1K"},       {1050, "1.05K"},
        {1234, "1.23K"},   {1500, "1.5K"},       {5000, "5K"},       {999999, "1000K"},
        {1000000, "1M"},   {1234000, "1M"},      {1500000, "2M"},    {2500000, "3M"},
        {1250500, "1.3M"}, {999999999, "1000M"}, {1000000000, "1B"}, {2147483647, "2.15B"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveData::AbbreviateCoins(c.coins), c.shown) << c.coins;
}

TEST(SaveData, JsonHoldsEveryFieldInOrderWithoutWhitespace) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    SaveData record;
    record.MusicVolume = 0.8f;
    record.PlayersData = {PlayerData(true), PlayerData(false)};
    record.hashOfSaveData = "h";
    EXPECT_EQ(record.ToJson(),
              R"({"MusicVolume":0.8,"SFXVolume":1.0,"GraphicsQuality":2,"Level":1,"Coins":0,)"
              R"("Gems":0,"PlayersData":[{"isUnlocked":true},{"isUnlocked":false}],)"
              R"("WeaponsData":[],"QuillonAdsCounter":0,"QuillonAdsConditionalCounter":0,)"
              R"("hashOfSaveData":"h"})");
}

TEST(SaveData, ReadingOverwritesOnlyThePresentKeysAndRejectsBadRecordsWhole) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    SaveData record;
    record.Gems = 7;
    std::string error;
    ASSERT_TRUE(record.OverwriteFromJson(R"({"Coins": 250, "Unknown": 1})", error)) << error;
    EXPECT_EQ(record.Coins, 250);
    EXPECT_EQ(record.Gems, 7);
    EXPECT_FALSE(record.OverwriteFromJson(R"({"Coins": 1, "Level": "two"})", error));
    EXPECT_EQ(record.Coins, 250) << "nothing of an invalid record is used";
    EXPECT_NE(error.find("SaveData.Level"), std::string::npos) << error;
}

TEST(SaveData, OperationsWorkOnTheLiveRecordAndSave) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    SaveData& live = SaveData::CreateInstance();
    live.Coins = 5;
    live.Level = 4;
    live.MusicVolume = 0.3f;
    SaveData other;
    other.RemoveCoins(10);
    EXPECT_EQ(live.Coins, -5) << "no bound is tested";
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "SaveData.sav"));
    live.AddCoins(2147483647);
    EXPECT_EQ(live.Coins, 2147483642);
    live.AddCoins(100);
    EXPECT_EQ(live.Coins, 2147483647) << "sums saturate instead of wrapping";
    SaveData copy = other.SaveObjectCreator();
    EXPECT_EQ(copy.Level, 4);
    EXPECT_EQ(copy.Coins, live.Coins);
    EXPECT_FLOAT_EQ(copy.MusicVolume, 1.0f);
}

}  // namespace
}  // namespace tessel
