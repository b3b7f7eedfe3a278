// Writes or checks the game's save file with the kit's own save code, so an end-to-end run can
// start from prepared progress and its result can be checked afterwards.
//   save_file_tool CONTENT DATA write KEY=VALUE...    Level, Coins, Gems
//   save_file_tool CONTENT DATA expect KEY=VALUE...   also PlayersData=101, WeaponsData=100
//                                                     (one digit per entry: 1 owned, 0 locked)
// Exits 0 on success, 1 when an expectation fails or the file is missing, 2 on bad arguments.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/RegisterTypes.h"
#include "engine/runtime/Runtime.h"
#include "kit/RegisterTypes.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/RegisterTypes.h"

namespace {

using tessel::SaveData;

struct Setting {
    std::string key;
    std::string value;
};

bool ParseSettings(int argc, char** argv, int first, std::vector<Setting>& settings) {
    for (int i = first; i < argc; ++i) {
        std::string argument = argv[i];
        size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) return false;
        settings.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
    }
    return true;
}

int32_t* NumberField(SaveData& save, const std::string& key) {
    if (key == "Level") return &save.Level;
    if (key == "Coins") return &save.Coins;
    if (key == "Gems") return &save.Gems;
    return nullptr;
}

template <typename Entry>
std::string Flags(const std::vector<Entry>& entries) {
    std::string flags;
    for (const Entry& entry : entries) flags += entry.isUnlocked ? '1' : '0';
    return flags;
}

// The field's value as the arguments spell it; empty for an unknown key.
std::string Shown(SaveData& save, const std::string& key) {
    if (int32_t* number = NumberField(save, key)) return std::to_string(*number);
    if (key == "PlayersData") return Flags(save.PlayersData);
    if (key == "WeaponsData") return Flags(save.WeaponsData);
    return {};
}

int Write(const std::vector<Setting>& settings) {
    SaveData& save = SaveData::CreateInstance();
    for (const Setting& setting : settings) {
        int32_t* field = NumberField(save, setting.key);
        if (!field) {
            std::fprintf(stderr, "save_file_tool: cannot write '%s'\n", setting.key.c_str());
            return 2;
        }
        const char* end = setting.value.data() + setting.value.size();
        auto [stop, error] = std::from_chars(setting.value.data(), end, *field);
        if (error != std::errc() || stop != end) {
            std::fprintf(stderr, "save_file_tool: '%s' is not a number\n", setting.value.c_str());
            return 2;
        }
    }
    return tessel::TSL_SaveSystem::SaveProgress() ? 0 : 1;
}

int Expect(const std::vector<Setting>& settings) {
    if (!std::filesystem::exists(tessel::TSL_SaveSystem::GetSavePath())) {
        std::fprintf(stderr, "save_file_tool: no save file at %s\n",
                     tessel::TSL_SaveSystem::GetSavePath().c_str());
        return 1;
    }
    tessel::TSL_SaveSystem::LoadProgress();
    SaveData& save = *SaveData::Instance();
    int failures = 0;
    for (const Setting& setting : settings) {
        std::string shown = Shown(save, setting.key);
        bool holds = shown == setting.value;
        std::printf("%s %s: expected %s, found %s\n", holds ? "ok  " : "MISS", setting.key.c_str(),
                    setting.value.c_str(), shown.c_str());
        if (!holds) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Setting> settings;
    std::string mode = argc > 3 ? argv[3] : "";
    if ((mode != "write" && mode != "expect") || !ParseSettings(argc, argv, 4, settings)) {
        std::fprintf(stderr, "usage: save_file_tool CONTENT DATA write|expect KEY=VALUE...\n");
        return 2;
    }
    engine::Runtime runtime(engine::RuntimeOptions{.contentDir = argv[1], .dataDir = argv[2]});
    quillon::shared::RegisterTypes(runtime.types());
    tessel::RegisterTypes(runtime.types());
    switchyard::RegisterTypes(runtime.types());
    // The save key comes from the project identifier of the kit settings, as in the game.
    tessel::TSLSettings::OverrideSharedData();
    return mode == "write" ? Write(settings) : Expect(settings);
}
