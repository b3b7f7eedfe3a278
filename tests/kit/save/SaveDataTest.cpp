/*
 * Checks the save record's coin text, its JSON form, its coin operations and the loading of a file
 * with volumes out of range. The two file helpers go the way of the save code: UTF-8 JSON to
 * UTF-16 units, through EncryptDecryptData, to file bytes, and back; one function serves both
 * directions because applying it twice restores the text. Tests that touch the live record create
 * it with CreateInstance() before they load or save.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../KitTestRuntime.h"
#include "kit/save/SaveData.h"
#include "kit/save/SaveText.h"
#include "kit/save/TSL_SaveSystem.h"

namespace tessel {
namespace {

TEST(SaveData, CoinsAreAbbreviatedByTheirRawCount) {
    struct Case {
        int32_t coins;
        const char* shown;
    };
    // The suffix is chosen from the raw count before rounding, so 999999 is 1000K and not 1M.
    // Thousands keep up to two decimals without trailing zeros (1050 gives 1.05K, 1500 gives
    // 1.5K). Among the millions, 1500000 and 2500000 round up to whole ones, while 1250500 keeps
    // one decimal.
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
    // Key order and spacing are fixed because the save file is this text scrambled. 0.8f is
    // written as the short 0.8, and a whole float keeps its decimal: 1.0.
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

// A save file holding `json` as the game scrambles it.
void WriteSaveFile(const std::filesystem::path& file, const std::string& json) {
    std::u16string units = *SaveText::FromUtf8(json);
    std::ofstream(file, std::ios::binary)
        << SaveText::ToFileBytes(TSL_SaveSystem::EncryptDecryptData(units));
}

std::string ReadSaveFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto units = SaveText::FromFileBytes(bytes.str());
    return units ? SaveText::ToUtf8(TSL_SaveSystem::EncryptDecryptData(*units)).value_or("") : "";
}

TEST(SaveData, VolumesOutOfRangeInASaveFileAreClampedAndTheRestIsKept) {
    struct Case {
        const char* music;
        const char* sfx;
        float musicRead, sfxRead;
    };
    // 1e39 is beyond what a float can hold (about 3.4e38) and 1e308 far more so; narrowed
    // unclamped they would be infinite, which JSON cannot express. They must end up at the nearest
    // bound of 0 to 1.
    const Case cases[] = {
        {"1e39", "-1e39", 1.0f, 0.0f},
        {"2.5", "-0.25", 1.0f, 0.0f},
        {"1e308", "0.5", 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        test::KitFolder folder;
        auto runtime = folder.Start();
        SaveData::CreateInstance();
        std::filesystem::path file = folder.data() / "SaveData.sav";
        WriteSaveFile(
            file, fmt::format(R"({{"MusicVolume":{},"SFXVolume":{},"Coins":40}})", c.music, c.sfx));
        TSL_SaveSystem::LoadProgress();
        const SaveData& live = *SaveData::Instance();
        EXPECT_EQ(live.MusicVolume, c.musicRead) << c.music;
        EXPECT_EQ(live.SFXVolume, c.sfxRead) << c.sfx;
        EXPECT_EQ(live.Coins, 40) << "the save is kept, not reset";
        ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
        std::string written = ReadSaveFile(file);
        EXPECT_EQ(written.find("null"), std::string::npos) << written;
        SaveData reread;
        // Out of range on purpose: the -1 survives unless the written file really holds both
        // volumes.
        reread.MusicVolume = reread.SFXVolume = -1;
        std::string error;
        ASSERT_TRUE(reread.OverwriteFromJson(written, error)) << error;
        EXPECT_EQ(reread.MusicVolume, c.musicRead) << written;
        EXPECT_EQ(reread.SFXVolume, c.sfxRead) << written;
    }
}

TEST(SaveData, OperationsWorkOnTheLiveRecordAndSave) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    SaveData& live = SaveData::CreateInstance();
    live.Coins = 5;
    live.Level = 4;
    live.MusicVolume = 0.3f;
    SaveData other;
    // Called on another record, yet the live one changes: 5 - 10 = -5. The operation also saves,
    // hence the file below.
    other.RemoveCoins(10);
    EXPECT_EQ(live.Coins, -5) << "no bound is tested";
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "SaveData.sav"));
    live.AddCoins(2147483647);
    EXPECT_EQ(live.Coins, 2147483642);
    live.AddCoins(100);
    EXPECT_EQ(live.Coins, 2147483647) << "sums saturate instead of wrapping";
    // Level and Coins come from the live record, but the music volume is the default 1.0 and not
    // the live 0.3.
    SaveData copy = other.SaveObjectCreator();
    EXPECT_EQ(copy.Level, 4);
    EXPECT_EQ(copy.Coins, live.Coins);
    EXPECT_FLOAT_EQ(copy.MusicVolume, 1.0f);
}

}  // namespace
}  // namespace tessel
