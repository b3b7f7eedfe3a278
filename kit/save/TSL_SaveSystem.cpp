#include "kit/save/TSL_SaveSystem.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "core/RuntimeLocal.h"
#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/app/DataFolderLock.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "kit/save/SaveData.h"
#include "kit/save/SaveText.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using quillon::shared::SharedUtils;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

// Fixed for good: changing either makes every existing save unreadable.
constexpr int32_t kFallbackSeed = 739216453;
constexpr int32_t kSeedMask = 0x5A;

std::function<void(const std::string&)>& BeforeReplaceHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void Info(const std::string& message) {
    SharedUtils::Log(message, Source::TSL, Type::Info);
}
void Warning(const std::string& message) {
    SharedUtils::Log(message, Source::TSL, Type::Warning);
}
void Error(const std::string& message) {
    SharedUtils::Log(message, Source::TSL, Type::Error);
}

std::string DataFolder() {
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime ? runtime->application().persistentDataPath() : std::string(".");
}

// A save's temporary file is the save's name, this, and mkostemp's six characters.
constexpr std::string_view kTemporarySuffix = ".tmp-";

std::string SystemError() {
    return std::strerror(errno);
}

// The whole file, or empty with `error` set when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    std::error_code status;
    if (!fs::is_regular_file(path, status)) {
        error = status ? status.message() : "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        error = SystemError();
        return std::nullopt;
    }
    return content.str();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// New content goes to a file beside the old one, reaches the disk, then takes the old one's
// name in one step: a reader sees the old file or the new one, never a part. The temporary name
// is new for every save and created exclusively, so a planted file or link there is never
// written through, and two writers never share one.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::string temp = path + std::string(kTemporarySuffix) + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = SystemError();
    if (::close(fd) != 0 && written) {
        error = SystemError();
        written = false;
    }
    if (written && BeforeReplaceHook()) BeforeReplaceHook()(temp);
    if (written && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = SystemError();
        written = false;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(fs::path(path).parent_path().string());
    return true;
}

struct UnsavedNotice {
    bool shown = false;
};

// The player hears once per run that progress will be lost, with the reason in the log.
void TellPlayerProgressIsNotSaved(const std::string& reason) {
    bool& shown = quillon::shared::RuntimeLocal<UnsavedNotice>::Get().shown;
    if (shown || !engine::Runtime::Current()) return;
    shown = true;
    Error("Progress cannot be saved in this run: " + reason);
    engine::services().alerts().Show(TSL_SaveSystem::kUnsavedTitle, TSL_SaveSystem::kUnsavedMessage,
                                     "Ok");
}

// One of our temporary names: "SaveData.sav.tmp-" and six characters, or the fixed
// "SaveData.sav.tmp" of older builds.
bool IsTemporarySaveName(std::string_view name) {
    std::string saveName(TSL_SaveSystem::kSaveFileName);
    if (name == saveName + ".tmp") return true;
    std::string prefix = saveName + std::string(kTemporarySuffix);
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) return false;
    return std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Files a killed save left behind; only ours, only in the data folder, never a directory.
void RemoveStaleTemporaryFiles() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder(), error)) {
        std::string name = entry.path().filename().string();
        std::error_code status;
        fs::file_type type = entry.symlink_status(status).type();
        if (!IsTemporarySaveName(name) ||
            (type != fs::file_type::regular && type != fs::file_type::symlink))
            continue;
        if (fs::remove(entry.path(), status))
            Info("Removed the temporary file of an interrupted save: " + entry.path().string());
    }
}

struct FolderCheck {
    bool done = false;
};

// True when this run may write, move and delete files in the data folder. Another instance of
// the game holding the folder makes this run read-only: the player is told once, and its
// files stay as that instance writes them. A folder that cannot hold the lock at all is still
// written, so each write reports its own reason.
bool FolderIsOurs(std::string& reason) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return true;
    const engine::DataFolderLock& lock = runtime->application().dataFolderLock();
    bool& checked = quillon::shared::RuntimeLocal<FolderCheck>::Get().done;
    if (!std::exchange(checked, true)) {
        if (lock.held())
            RemoveStaleTemporaryFiles();
        else if (lock.heldElsewhere())
            TellPlayerProgressIsNotSaved(DataFolder() +
                                         ": the game is already running on this data folder (" +
                                         lock.error() + ")");
        else
            Warning("The data folder cannot be locked: " + lock.path() + ": " + lock.error());
    }
    if (!lock.heldElsewhere()) return true;
    reason = "the game is already running on this data folder";
    return false;
}

bool FolderIsOurs() {
    std::string reason;
    return FolderIsOurs(reason);
}

SaveData& LiveRecord() {
    SaveData* live = SaveData::Instance();
    return live ? *live : SaveData::CreateInstance();
}

// The JSON text of a save file's bytes; empty when they do not unscramble to text.
std::optional<std::string> Unscramble(std::string_view bytes) {
    std::optional<std::u16string> units = SaveText::FromFileBytes(bytes);
    if (!units) return std::nullopt;
    return SaveText::ToUtf8(TSL_SaveSystem::EncryptDecryptData(*units));
}

// True when the legacy file was handled (converted, or found invalid and discarded).
bool ConvertLegacyFile() {
    std::string legacyPath = TSL_SaveSystem::GetLegacySavePath();
    std::error_code exists;
    if (!fs::exists(legacyPath, exists)) return false;
    std::string error;
    std::optional<std::string> text = ReadFile(legacyPath, error);
    if (!text) {
        Error("Legacy save file could not be read: " + legacyPath + ": " + error);
        return false;
    }
    SaveData& live = LiveRecord();
    if (!live.OverwriteFromJson(*text, error)) {
        if (!FolderIsOurs()) return false;
        Error("Legacy save file is invalid and has been discarded: " + legacyPath + ": " + error);
        std::error_code ignored;
        fs::remove(legacyPath, ignored);
        return false;
    }
    // The legacy file goes only once its data is safe in the new file.
    if (!TSL_SaveSystem::SaveProgress()) return true;
    std::error_code removed;
    if (!fs::remove(legacyPath, removed) && removed)
        Error("Legacy save file could not be deleted: " + legacyPath + ": " + removed.message());
    Info("Legacy save file loaded and converted to new format.");
    return true;
}

// Moves an unreadable save aside (over an older copy) so a reset never destroys it for good;
// when it cannot be moved it is deleted, so the defaults can still be written.
void KeepCorruptCopy(const std::string& path) {
    std::string kept = path + ".corrupt";
    std::error_code error;
    fs::rename(path, kept, error);
    if (!error) {
        Warning("The unreadable save file is kept as " + kept);
        return;
    }
    Error("The unreadable save file could not be kept as " + kept + ": " + error.message());
    TSL_SaveSystem::DeleteProgress();
}

enum class LoadResult { Loaded, Missing, Unreadable, Invalid };

LoadResult LoadSaveFile() {
    std::string path = TSL_SaveSystem::GetSavePath();
    std::error_code exists;
    if (!fs::exists(path, exists)) return LoadResult::Missing;
    std::string error;
    std::optional<std::string> bytes = ReadFile(path, error);
    if (!bytes) {
        Error("Game save file could not be read: " + path + ": " + error);
        return LoadResult::Unreadable;
    }
    std::optional<std::string> json = Unscramble(*bytes);
    if (!json) error = "the text does not unscramble";
    if (json && LiveRecord().OverwriteFromJson(*json, error)) {
        Info("Game save file successfully loaded from: " + path);
        return LoadResult::Loaded;
    }
    Error("Game save file is invalid or has been modified !");
    Warning(path + ": " + error);
    if (!FolderIsOurs()) return LoadResult::Unreadable;
    KeepCorruptCopy(path);
    Error("Deleting current save file and resetting !");
    return LoadResult::Invalid;
}

}  // namespace

void TSL_SaveSystem::LoadProgress() {
    LiveRecord();
    FolderIsOurs();
    if (ConvertLegacyFile()) return;
    LoadResult result = LoadSaveFile();
    // An unreadable file may still hold the player's progress: leave it for a later run.
    if (result == LoadResult::Missing || result == LoadResult::Invalid) SaveProgress();
}

bool TSL_SaveSystem::SaveProgress() {
    std::string json = LiveRecord().ToJson();
    std::optional<std::u16string> units = SaveText::FromUtf8(json);
    std::string path = GetSavePath();
    std::string error = "the record is not UTF-8 text";
    if (!units || !FolderIsOurs(error) ||
        !ReplaceFile(path, SaveText::ToFileBytes(EncryptDecryptData(*units)), error)) {
        Error("Game save file could not be saved at: " + path + ": " + error);
        TellPlayerProgressIsNotSaved(path + ": " + error);
        return false;
    }
    Info("Game save file successfully saved at: " + path);
    return true;
}

void TSL_SaveSystem::DeleteProgress() {
    std::string path = GetSavePath();
    if (std::string reason; !FolderIsOurs(reason)) {
        Error("Game save file could not be deleted: " + path + ": " + reason);
        return;
    }
    std::error_code error;
    if (!fs::remove(path, error) && error)
        Error("Game save file could not be deleted: " + path + ": " + error.message());
}

void TSL_SaveSystem::ResetProgress() {
    SaveData::DiscardInstance();
    DeleteProgress();
    SaveData::CreateInstance();
    LoadProgress();
}

std::u16string TSL_SaveSystem::EncryptDecryptData(std::u16string_view gameData) {
    auto key = static_cast<char16_t>(GetIntegerValue() % 65536);
    std::u16string scrambled(gameData);
    for (char16_t& unit : scrambled) unit = static_cast<char16_t>(unit ^ key);
    return scrambled;
}

uint32_t TSL_SaveSystem::GetIntegerValue() {
    return KeyFor(SharedUtils::GetProjectId());
}

uint32_t TSL_SaveSystem::KeyFor(int32_t projectId) {
    int32_t seed = projectId == -1 ? kFallbackSeed : projectId ^ kSeedMask;
    std::string text = std::to_string(seed);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    uint32_t raw = static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                   static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24;
    // |v| of the signed value; unsigned, so the most negative value has a magnitude too.
    auto value = static_cast<int32_t>(raw);
    return value < 0 ? 0u - raw : raw;
}

std::string TSL_SaveSystem::GetSavePath() {
    return (fs::path(DataFolder()) / kSaveFileName).string();
}

std::string TSL_SaveSystem::GetLegacySavePath() {
    return (fs::path(DataFolder()) / kLegacyFileName).string();
}

void TSL_SaveSystem::SetBeforeReplaceHook(std::function<void(const std::string&)> hook) {
    BeforeReplaceHook() = std::move(hook);
}

}  // namespace tessel
