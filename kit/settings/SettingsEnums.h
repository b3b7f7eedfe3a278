#pragma once

#include <cstdint>

#include "core/EnumTable.h"

namespace tessel {

// Kinds of cross-promotion campaign, as the backend names them.
enum class CampaignType : int32_t {
    LocalCampaign = 0,
    BrandCampaign = 1,
    CategoryCampaign = 2,
    UniversalCampaign = 3,
};
// In PRODUCTION the game controller hides its frame-rate counter.
enum class Stage : int32_t { TESTING = 0, PRODUCTION = 1 };
enum class BuildLocations : int32_t { REMOTE = 0, LOCAL = 1 };
enum class BuildTypes : int32_t { AppBundle = 0, APK = 1 };

}  // namespace tessel

namespace quillon::shared {

template <>
struct EnumTable<tessel::CampaignType> {
    using E = tessel::CampaignType;
    static constexpr std::string_view name = "CampaignType";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"LocalCampaign", E::LocalCampaign},
        {"BrandCampaign", E::BrandCampaign},
        {"CategoryCampaign", E::CategoryCampaign},
        {"UniversalCampaign", E::UniversalCampaign},
    };
};

template <>
struct EnumTable<tessel::Stage> {
    static constexpr std::string_view name = "Stage";
    static inline const std::initializer_list<std::pair<std::string, tessel::Stage>> values = {
        {"TESTING", tessel::Stage::TESTING},
        {"PRODUCTION", tessel::Stage::PRODUCTION},
    };
};

template <>
struct EnumTable<tessel::BuildLocations> {
    using E = tessel::BuildLocations;
    static constexpr std::string_view name = "BuildLocations";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"REMOTE", E::REMOTE},
        {"LOCAL", E::LOCAL},
    };
};

template <>
struct EnumTable<tessel::BuildTypes> {
    using E = tessel::BuildTypes;
    static constexpr std::string_view name = "BuildTypes";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"AppBundle", E::AppBundle},
        {"APK", E::APK},
    };
};

}  // namespace quillon::shared
