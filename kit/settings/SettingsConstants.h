#pragma once

#include <string_view>

namespace tessel {

// Where the kit settings asset lives in the project, and the build tooling's output folders.
struct SettingsConstants {
    static constexpr std::string_view BuildServerWin = "Q:";
    static constexpr std::string_view BuildServerMac = "/Volumes/Builds";
    static constexpr std::string_view TSLSettingsAssetName = "TSLSettings";
    static constexpr std::string_view TSLSettingsPath = "Resources/QuillonGames/Tessel";
    static constexpr std::string_view TSLSettingsAssetExtension = ".asset";
    static constexpr std::string_view TestBuildBasePath = "/Testing/";
    static constexpr std::string_view ProductionBuildBasePath = "/Production/";
    static constexpr std::string_view TestBuildBaseLocalPath = "/Builds/Testing/";
    static constexpr std::string_view ProductionBuildBaseLocalPath = "/Builds/Production/";
};

}  // namespace tessel
