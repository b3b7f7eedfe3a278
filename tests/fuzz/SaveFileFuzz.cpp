// The save loader on hostile files: the input as SaveData.sav, as a legacy SavedGame.json, and
// scrambled with the game's key as SaveData.sav, each read by a fresh load of the save system.
// Every load must end with a live record that saves and reads back as itself.

#include "kit/save/SaveData.h"
#include "kit/save/SaveText.h"
#include "kit/save/TSL_SaveSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using tessel::SaveData;
using tessel::SaveText;
using tessel::TSL_SaveSystem;

void LoadFrom(const fuzz::fs::path& data, std::string_view file, std::string_view bytes) {
    fuzz::Clear(data);
    fuzz::WriteFile(data / file, bytes);
    SaveData::CreateInstance();
    TSL_SaveSystem::LoadProgress();
    SaveData loaded = *SaveData::Instance();
    // Whatever was loaded must save and read back as itself.
    if (!TSL_SaveSystem::SaveProgress()) return;
    SaveData::CreateInstance();
    TSL_SaveSystem::LoadProgress();
    if (!(*SaveData::Instance() == loaded)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path folder = fuzz::Scratch() / "data";
    static const std::unique_ptr<engine::Runtime> runtime =
        fuzz::StartRuntime(fuzz::Scratch() / "content", folder);
    std::string_view bytes = fuzz::Text(data, size);
    LoadFrom(folder, TSL_SaveSystem::kSaveFileName, bytes);
    LoadFrom(folder, TSL_SaveSystem::kLegacyFileName, bytes);
    if (auto units = SaveText::FromUtf8(bytes))
        LoadFrom(folder, TSL_SaveSystem::kSaveFileName,
                 SaveText::ToFileBytes(TSL_SaveSystem::EncryptDecryptData(*units)));
    return 0;
}
