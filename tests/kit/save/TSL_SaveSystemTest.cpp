/*
 * Runs loading, saving and resetting of the live SaveData record against real files in the data
 * folder of a KitFolder. LoadProgress() prefers a legacy SavedGame.json, then SaveData.sav, and
 * falls back to the defaults; SaveProgress() scrambles the JSON with a key drawn from the project
 * identifier, writes a temporary file and puts it in place of the old save. Restart() gives a new
 * runtime and record on the same folder, so what is still there afterwards was read from disk. A
 * DataFolderLock held by a test plays a second running instance, under which loads work and writes
 * are refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "../KitTestRuntime.h"
#include "core/SharedUtils.h"
#include "engine/app/DataFolderLock.h"
#include "engine/log/Log.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "kit/save/SaveData.h"
#include "kit/save/SaveText.h"
#include "kit/save/TSL_SaveSystem.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using quillon::shared::SharedUtils;

constexpr const char* kInvalidLine = "Tessel: Game save file is invalid or has been modified !";
constexpr const char* kResetLine = "Tessel: Deleting current save file and resetting !";

// Gives an empty string for a file that cannot be opened, which is why the fixture file is tested
// for being non-empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The JSON text of a save file, unscrambled with the current key.
std::string Decode(const fs::path& file) {
    auto units = SaveText::FromFileBytes(ReadBytes(file));
    // The placeholder texts cannot equal a JSON record, so a file that fails to decode shows up as
    // a readable mismatch.
    if (!units) return "<not a save encoding>";
    auto json = SaveText::ToUtf8(TSL_SaveSystem::EncryptDecryptData(*units));
    return json ? *json : "<unpaired surrogate>";
}

class SaveSystem : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    // A new run on the same data folder, with a fresh live record.
    void Restart() {
        // The old runtime goes first; assigning directly would start the new one while the old one
        // still lives on the same folder.
        runtime.reset();
        runtime = folder.Start();
        SaveData::CreateInstance();
    }
    fs::path SaveFile() const { return folder.data() / "SaveData.sav"; }
    fs::path LegacyFile() const { return folder.data() / "SavedGame.json"; }
    void SaveWithCoins(int coins) {
        TSL_SaveSystem::LoadProgress();
        SaveData::Instance()->Coins = coins;
        ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
    }

    // Declared before `runtime` and so destroyed after it: the folder outlives the run that uses
    // it.
    test::KitFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(SaveSystem, FirstStartWritesTheDefaultsAtOnce) {
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(Decode(SaveFile()), SaveData().ToJson());
    EXPECT_TRUE(Decode(SaveFile()).starts_with(R"({"MusicVolume":)"));
    EXPECT_TRUE(
        capture.Contains("Tessel: Game save file successfully saved at: " + SaveFile().string()));
    EXPECT_NE(ReadBytes(SaveFile()).substr(0, 2), "{\"") << "the file is scrambled";
}

TEST_F(SaveSystem, ProgressSurvivesARestart) {
    TSL_SaveSystem::LoadProgress();
    SaveData& live = *SaveData::Instance();
    live.Coins = 77;
    live.Level = 3;
    live.SFXVolume = 0.25f;
    live.WeaponsData = {WeaponData(true), WeaponData(false)};
    live.hashOfSaveData = "héllo €";
    ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
    // A copy, since `live` refers to a record that Restart() replaces.
    SaveData saved = live;

    Restart();
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(*SaveData::Instance(), saved);
    EXPECT_TRUE(capture.Contains("Tessel: Game save file successfully loaded from: " +
                                 SaveFile().string()));
}

TEST_F(SaveSystem, TheSameRecordGivesTheSameFileByteForByte) {
    // The fixture was written by the save code of an earlier release: a player's file must
    // neither change shape nor stop loading.
    SaveData pinned;
    // These values cover a negative number, floats with no exact binary form, both unlock states
    // and a character outside the 16-bit range, which takes two UTF-16 units.
    pinned.MusicVolume = 0.8f;
    pinned.SFXVolume = 0.35f;
    pinned.GraphicsQuality = 1;
    pinned.Level = 7;
    pinned.Coins = 123456;
    pinned.Gems = -3;
    pinned.PlayersData = {PlayerData(true), PlayerData(false), PlayerData(true)};
    pinned.WeaponsData = {WeaponData(false), WeaponData(true)};
    pinned.QuillonAdsCounter = 4;
    pinned.QuillonAdsConditionalCounter = 2;
    pinned.hashOfSaveData = "héllo ✓ 𝄞";
    const std::string fixture =
        ReadBytes(fs::path(QUILLON_SOURCE_DIR) / "tests/kit/fixtures/save/SaveData.sav");
    ASSERT_FALSE(fixture.empty());

    *SaveData::Instance() = pinned;
    ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
    // First the writing direction: same record, same bytes. The reading direction follows after
    // the restart, with the fixture copied in as the player's file.
    EXPECT_EQ(ReadBytes(SaveFile()), fixture);

    Restart();
    std::ofstream(SaveFile(), std::ios::binary) << fixture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(*SaveData::Instance(), pinned);
}

TEST_F(SaveSystem, KeyDependsOnlyOnTheProjectIdentifierAndNeverChanges) {
    // Pinned (computed apart from this code): a change makes every player's save unreadable.
    EXPECT_EQ(TSL_SaveSystem::KeyFor(-1), 1971147823u);
    EXPECT_EQ(TSL_SaveSystem::KeyFor(0), 664597865u);
    EXPECT_EQ(TSL_SaveSystem::KeyFor(42), 361933391u);
    SharedUtils::State().ProjectID = 42;
    EXPECT_EQ(TSL_SaveSystem::GetIntegerValue(), TSL_SaveSystem::KeyFor(42));
}

TEST_F(SaveSystem, ScrambledTextReloadsForEveryIdentifierAndAnyCharacter) {
    SaveData record;
    record.hashOfSaveData = "ASCII, ü, €, 中文, emoji 😀🎮, \u2028";
    record.PlayersData = {PlayerData(true)};
    std::string json = record.ToJson();
    std::u16string units = *SaveText::FromUtf8(json);
    int unpairedKeys = 0;
    for (int32_t id = -1; id < 6000; ++id) {
        SharedUtils::State().ProjectID = id;
        uint16_t key = TSL_SaveSystem::GetIntegerValue() % 65536;
        // The mask picks keys from 0xD800 to 0xDFFF, the UTF-16 surrogates. Such a key turns ASCII
        // into lone surrogates, which plain UTF-8 cannot hold, so the file encoding has to carry
        // them in another way.
        if ((key & 0xF800) == 0xD800) ++unpairedKeys;
        std::string bytes = SaveText::ToFileBytes(TSL_SaveSystem::EncryptDecryptData(units));
        auto back = SaveText::FromFileBytes(bytes);
        ASSERT_TRUE(back) << "project " << id;
        ASSERT_EQ(SaveText::ToUtf8(TSL_SaveSystem::EncryptDecryptData(*back)), json)
            << "project " << id;
        // Where the scrambled units have no UTF-8 form there is nothing to compare with, and the
        // round trip above is the whole check.
        if (!SaveText::ToUtf8(TSL_SaveSystem::EncryptDecryptData(units)).has_value()) continue;
        EXPECT_EQ(bytes, *SaveText::ToUtf8(TSL_SaveSystem::EncryptDecryptData(units)))
            << "valid text is stored as plain UTF-8, project " << id;
    }
    EXPECT_GT(unpairedKeys, 50) << "the sweep must include keys that turn ASCII into surrogates";
}

TEST_F(SaveSystem, SurrogateProducingKeyStillReloadsThroughTheFile) {
    // Searches for the first identifier with a key in the surrogate range; the sweep above finds
    // more than 50 below 6000, so the loop ends.
    int32_t id = 0;
    while ((TSL_SaveSystem::KeyFor(id) % 65536 & 0xF800) != 0xD800) ++id;
    SharedUtils::State().ProjectID = id;
    TSL_SaveSystem::LoadProgress();
    SaveData::Instance()->hashOfSaveData = "ü😀";
    SaveData::Instance()->Coins = 12;
    ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
    SaveData saved = *SaveData::Instance();
    Restart();
    // Set again for the new run, as a different identifier would give another key and make the
    // file invalid.
    SharedUtils::State().ProjectID = id;
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_FALSE(capture.Contains(kInvalidLine));
    EXPECT_EQ(*SaveData::Instance(), saved);
}

TEST_F(SaveSystem, FileThatDoesNotDecodeIsKeptAsideAndReplacedByTheDefaults) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> spoil;
    };
    // Each row is a save that cannot be decoded: cut in half, emptied, ended by 0xFF (a byte that
    // UTF-8 never uses), changed by one bit in its first byte, or valid JSON that was not
    // scrambled, which the unscrambling turns into nonsense.
    const Case cases[] = {
        {"truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"not UTF-8", [](const std::string& bytes) { return bytes + "\xFF"; }},
        {"edited",
         [](const std::string& bytes) {
             std::string edited = bytes;
             edited[0] = static_cast<char>(edited[0] ^ 0x04);
             return edited;
         }},
        {"plain JSON", [](const std::string&) { return std::string(R"({"Coins":999999})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Every row starts with a good save of 500 coins, so a result of 0 shows that the defaults
        // took over.
        SaveWithCoins(500);
        std::string spoiled = c.spoil(ReadBytes(SaveFile()));
        std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << spoiled;
        Restart();
        engine::LogCapture capture;
        TSL_SaveSystem::LoadProgress();
        EXPECT_TRUE(capture.Contains(kInvalidLine));
        EXPECT_TRUE(capture.Contains(kResetLine));
        EXPECT_EQ(SaveData::Instance()->Coins, 0);
        EXPECT_EQ(Decode(SaveFile()), SaveData().ToJson()) << "the defaults are written anew";
        // The name is the same for each row, so a newer unreadable file takes the place of the
        // older one.
        fs::path kept = SaveFile().string() + ".corrupt";
        EXPECT_EQ(ReadBytes(kept), spoiled) << "the latest unreadable file is kept beside it";
        EXPECT_TRUE(
            capture.Contains("Tessel: The unreadable save file is kept as " + kept.string()));
    }
}

TEST_F(SaveSystem, SaveOfAnotherProjectIsTreatedAsInvalid) {
    SaveWithCoins(40);
    Restart();
    // Another identifier means another key, so a file that is whole in itself does not decode.
    SharedUtils::State().ProjectID = 4242;
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(capture.Count("Game save file is invalid"), 1u);
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

TEST_F(SaveSystem, LegacyFileIsConvertedOnceAndDeleted) {
    // Both files exist, 9 coins in the save and 250 in the legacy file; the legacy one wins.
    SaveWithCoins(9);
    std::ofstream(LegacyFile())
        << R"({"Level": 4, "Coins": 250, "WeaponsData": [{"isUnlocked": true}]})";
    Restart();
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_TRUE(capture.Contains("Tessel: Legacy save file loaded and converted to new format."));
    EXPECT_FALSE(fs::exists(LegacyFile()));
    EXPECT_EQ(SaveData::Instance()->Coins, 250);
    EXPECT_EQ(SaveData::Instance()->Gems, 0) << "a missing key keeps the default";
    // With the legacy file gone, 250 and 4 can now come from the converted save alone.
    Restart();
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 250);
    EXPECT_EQ(SaveData::Instance()->Level, 4);
}

TEST_F(SaveSystem, InvalidLegacyFileIsDiscardedAndTheSaveFileLoads) {
    SaveWithCoins(31);
    // Cut off after the comma, so it does not parse; the 31 coins must come from the save file,
    // which the bad legacy file leaves untouched.
    std::ofstream(LegacyFile()) << R"({"Coins": 250,)";
    Restart();
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_TRUE(capture.Contains("Legacy save file is invalid and has been discarded: " +
                                 LegacyFile().string()));
    EXPECT_FALSE(fs::exists(LegacyFile()));
    EXPECT_EQ(SaveData::Instance()->Coins, 31);
}

TEST_F(SaveSystem, FailedSaveKeepsThePreviousFileAndTheLegacySource) {
    SaveWithCoins(64);
    Restart();
    // Another instance holding the folder: this run's saves are refused.
    auto otherInstance = std::make_unique<engine::DataFolderLock>(folder.data().string());
    TSL_SaveSystem::LoadProgress();
    engine::LogCapture capture;
    SaveData::Instance()->Coins = 65;
    EXPECT_FALSE(TSL_SaveSystem::SaveProgress());
    EXPECT_TRUE(
        capture.Contains("Tessel: Game save file could not be saved at: " + SaveFile().string()));
    EXPECT_EQ(SaveData::Instance()->Coins, 65) << "the game goes on with the record in memory";

    std::ofstream(LegacyFile()) << R"({"Coins": 250})";
    // The lock belongs to the test and outlives the restart: the legacy data loads into memory,
    // but its conversion cannot be written.
    Restart();
    TSL_SaveSystem::LoadProgress();
    EXPECT_TRUE(fs::exists(LegacyFile())) << "not deleted before its data is saved";
    EXPECT_EQ(SaveData::Instance()->Coins, 250);
    // With the legacy file removed and the lock released, the last load shows what is on disk: 64,
    // so neither 65 nor 250 was written.
    fs::remove(LegacyFile());
    otherInstance.reset();
    Restart();
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 64);
}

TEST_F(SaveSystem, FailedSavesTellThePlayerOncePerRunAndTheLogSaysWhy) {
    fs::create_directory(SaveFile());  // unreadable, so left alone, and cannot be replaced
    // The second round shows that the notice is given per run: a new runtime brings a new alert
    // list, which again gets exactly one entry.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Restart();
        engine::LogCapture capture;
        TSL_SaveSystem::LoadProgress();
        EXPECT_FALSE(TSL_SaveSystem::SaveProgress());
        const auto& alerts = runtime->services().alerts().calls();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, TSL_SaveSystem::kUnsavedTitle);
        EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Ok"});
        EXPECT_EQ(capture.Count("Tessel: Progress cannot be saved in this run: " +
                                SaveFile().string() + ": Is a directory"),
                  1u);
    }
}

TEST_F(SaveSystem, UnreadableSaveFileIsLoggedAndLeftAlone) {
    fs::create_directory(SaveFile());
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_TRUE(
        capture.Contains("Tessel: Game save file could not be read: " + SaveFile().string()));
    // Unreadable is not the same as invalid: without knowing the contents, the code neither resets
    // the save nor moves it.
    EXPECT_FALSE(capture.Contains(kInvalidLine));
    EXPECT_TRUE(fs::is_directory(SaveFile()));
    EXPECT_EQ(SaveData::Instance()->Level, 1);
}

TEST_F(SaveSystem, ProcessKilledInTheMiddleOfASaveLeavesTheOldFileWhole) {
    // In this style the child process starts the test binary afresh, the sounder choice when the
    // parent may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SaveWithCoins(100);
    std::string before = ReadBytes(SaveFile());
    // The hook runs just before the temporary file replaces the save. _exit() ends the child there
    // without destructors or flushing, as a kill would, and code 3 shows that the hook was
    // reached.
    EXPECT_EXIT(
        {
            TSL_SaveSystem::SetBeforeReplaceHook([](const std::string&) { ::_exit(3); });
            SaveData::Instance()->Coins = 5000;
            TSL_SaveSystem::SaveProgress();
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(ReadBytes(SaveFile()), before);
    Restart();
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 100);
}

// Names a killed save may leave in the data folder, and names that are not ours.
std::vector<std::string> StaleNames() {
    // SaveData.sav.tmp by itself or followed by a hyphen and six letters or digits.
    return {"SaveData.sav.tmp", "SaveData.sav.tmp-a1B2c3", "SaveData.sav.tmp-Zz9xY8"};
}
// Near misses: seven characters after the hyphen, a dot in the suffix, another base name, another
// ending.
std::vector<std::string> ForeignNames() {
    return {"SaveData.sav.tmp-toolong", "SaveData.sav.tmp-ab.cd", "Notes.sav.tmp-a1B2c3",
            "SaveData.sav.bak"};
}

TEST_F(SaveSystem, APlantedLinkAtTheTemporaryNameIsNeverWrittenThrough) {
    fs::path victim = folder.root / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, folder.data() / "SaveData.sav.tmp");
    SaveWithCoins(12);
    SaveData::Instance()->Coins = 13;
    ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
    EXPECT_EQ(ReadBytes(victim), "precious");
    // symlink_status() looks at the entry itself, so a save that had become a link would be
    // noticed.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFile())));
    Restart();
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 13);
}

TEST_F(SaveSystem, EverySaveWritesAFreshTemporaryFileBesideTheSave) {
    TSL_SaveSystem::LoadProgress();
    std::vector<std::string> temporaries;
    TSL_SaveSystem::SetBeforeReplaceHook([&](const std::string& temp) {
        temporaries.push_back(temp);
        // A second writer finishing meanwhile, as a twin instance once did, must not take
        // this save's file.
        if (temporaries.size() == 1) {
            // This nested save runs the hook again with two names in the list, so the test on the
            // size keeps it from recursing further.
            EXPECT_TRUE(TSL_SaveSystem::SaveProgress());
        }
    });
    SaveData::Instance()->Coins = 40;
    EXPECT_TRUE(TSL_SaveSystem::SaveProgress());
    // Cleared because it refers to the local `temporaries`, and a later save would call it after
    // the test has ended.
    TSL_SaveSystem::SetBeforeReplaceHook({});
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    for (const std::string& temp : temporaries) {
        EXPECT_EQ(fs::path(temp).parent_path(), folder.data());
        EXPECT_TRUE(fs::path(temp).filename().string().starts_with("SaveData.sav.tmp-")) << temp;
        EXPECT_FALSE(fs::exists(temp));
    }
}

TEST_F(SaveSystem, StartRemovesOnlyTheTemporaryFilesOfKilledSaves) {
    fs::path victim = folder.root / "victim.txt";
    std::ofstream(victim) << "precious";
    for (const std::string& name : StaleNames()) std::ofstream(folder.data() / name) << "half";
    // A link with a matching name is removed itself, while the file it points to stays.
    fs::create_symlink(victim, folder.data() / "SaveData.sav.tmp-L1nk00");
    for (const std::string& name : ForeignNames()) std::ofstream(folder.data() / name) << "keep";
    // Matches by name but is a directory, so it must stay.
    fs::create_directory(folder.data() / "SaveData.sav.tmp-D1r000");
    TSL_SaveSystem::LoadProgress();
    for (const std::string& name : StaleNames())
        EXPECT_FALSE(fs::exists(folder.data() / name)) << name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.data() / "SaveData.sav.tmp-L1nk00")));
    EXPECT_EQ(ReadBytes(victim), "precious");
    for (const std::string& name : ForeignNames())
        EXPECT_TRUE(fs::exists(folder.data() / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder.data() / "SaveData.sav.tmp-D1r000"));
}

TEST_F(SaveSystem, ASecondInstanceOnTheFolderReadsButNeverWritesAndSaysWhy) {
    SaveWithCoins(90);
    std::string saved = ReadBytes(SaveFile());
    Restart();
    engine::DataFolderLock otherInstance(folder.data().string());
    ASSERT_TRUE(otherInstance.held());
    // Named like a leftover of a killed save, yet it must survive: while another instance holds
    // the folder, it may still be writing this file.
    std::ofstream(folder.data() / "SaveData.sav.tmp-a1B2c3") << "the other's save under way";
    engine::LogCapture capture;
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 90);
    SaveData::Instance()->Coins = 91;
    EXPECT_FALSE(TSL_SaveSystem::SaveProgress());
    TSL_SaveSystem::ResetProgress();
    EXPECT_EQ(ReadBytes(SaveFile()), saved);
    EXPECT_TRUE(fs::exists(folder.data() / "SaveData.sav.tmp-a1B2c3"));
    // Both the save and the reset are refused, but the reason is logged once and the player is
    // told once.
    EXPECT_EQ(
        capture.Count("Tessel: Progress cannot be saved in this run: " + folder.data().string() +
                      ": the game is already running on this data folder"),
        1u);
    EXPECT_TRUE(capture.Contains("could not be saved at: " + SaveFile().string() +
                                 ": the game is already running on this data folder"));
    const auto& alerts = runtime->services().alerts().calls();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, TSL_SaveSystem::kUnsavedTitle);
}

TEST_F(SaveSystem, ASecondInstanceLeavesACorruptSaveWhereItIs) {
    std::ofstream(SaveFile(), std::ios::binary) << "not a save";
    engine::DataFolderLock otherInstance(folder.data().string());
    TSL_SaveSystem::LoadProgress();
    EXPECT_EQ(ReadBytes(SaveFile()), "not a save");
    EXPECT_FALSE(fs::exists(SaveFile().string() + ".corrupt"));
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

TEST_F(SaveSystem, ResetDeletesTheSaveAndStartsFromTheDefaults) {
    SaveWithCoins(300);
    std::ofstream(LegacyFile().string() + ".keep") << "x";
    TSL_SaveSystem::ResetProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
    // A reset writes the defaults straight away, so the file exists again; DeleteProgress() leaves
    // none.
    EXPECT_EQ(Decode(SaveFile()), SaveData().ToJson());
    TSL_SaveSystem::DeleteProgress();
    EXPECT_FALSE(fs::exists(SaveFile()));
}

}  // namespace
}  // namespace tessel
