#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessel {

// Writes the live SaveData to "SaveData.sav" in the persistent data folder and reads it back.
// The file holds the record's JSON with every UTF-16 code unit XORed with a key derived from
// the project identifier; an older plain "SavedGame.json" is converted once. A save replaces
// the file atomically, so a crash or a full disk leaves the previous file whole. Unreadable or
// unwritable files are logged and the game goes on with the record in memory; an unreadable save
// is kept beside it as "SaveData.sav.corrupt" before the defaults replace it. The data folder's
// lock is taken before the first file operation of a run: holding it, the temporary files of
// killed saves are removed; when another instance holds it, this run reads but never writes,
// and the player is told once. Main thread only.
class TSL_SaveSystem {
public:
    static constexpr std::string_view kSaveFileName = "SaveData.sav";
    static constexpr std::string_view kLegacyFileName = "SavedGame.json";
    // Shown once per run when a save fails.
    static constexpr const char* kUnsavedTitle = "Progress cannot be saved";
    static constexpr const char* kUnsavedMessage =
        "The game cannot write to its data folder. Coins and levels won in this session will "
        "be lost when it closes.";

    // Loads the file into SaveData::Instance() (created with defaults when there is none),
    // converting a legacy file; a missing or invalid file is replaced by the record in memory.
    static void LoadProgress();
    // False, with an error logged, when the file could not be replaced; the old one stays.
    // The first failure of a run also tells the player, once, with the alert dialog.
    static bool SaveProgress();
    // Deletes the save file; the legacy file is not touched.
    static void DeleteProgress();
    // Drops the live record and the file, then starts again from the defaults.
    static void ResetProgress();

    // The scrambling, its own inverse.
    static std::u16string EncryptDecryptData(std::u16string_view gameData);
    // The save key: |first four digest bytes| of SHA-256 over the seed's decimal text.
    static uint32_t GetIntegerValue();
    // The key for a given project identifier (-1: none configured).
    static uint32_t KeyFor(int32_t projectId);

    static std::string GetSavePath();
    static std::string GetLegacySavePath();

    // Runs after the new content is on disk beside the old file and before it replaces it;
    // tests use it to stop a save half way. Empty to remove.
    static void SetBeforeReplaceHook(std::function<void(const std::string& tempPath)> hook);
};

}  // namespace tessel
