#pragma once

#include <cstdint>

#include "core/EnumTable.h"

namespace quillon::shared {

// The vocabulary shared by the kit, the mediation library and the backend. Values are fixed:
// they travel in settings assets and backend records.

enum class Platforms : int32_t { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };

enum class Orientation : int32_t { Landscape = 0, Portrait = 1 };

// Publishing labels.
enum class Brands : int32_t {
    Ardent = 0,
    Bracken = 1,
    Cinder = 2,
    Dunmore = 3,
    Emberly = 4,
    Fallow = 5,
    Gossamer = 6,
    Harrowgate = 7,
    Larkspur = 8,
    Juniper = 9,
    Kestrel = 10,
};

enum class ProjectCategory : int32_t {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16,
};

enum class PlacementNames : int32_t {
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    LoadingScreen = 3,
    PauseScreen = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    ModeSelection = 7,
    AppOpen = 8,
    MediumRectangle = 9,
    Banner = 10,
    FreeCoins = 11,
    RevivePlayer = 12,
};

enum class Networks : int32_t { ADMOB = 0, MEDIATION = 1 };

template <>
struct EnumTable<Platforms> {
    static constexpr std::string_view name = "Platforms";
    static inline const std::initializer_list<std::pair<std::string, Platforms>> values = {
        {"Google", Platforms::Google},
        {"Apple", Platforms::Apple},
        {"Amazon", Platforms::Amazon},
        {"UDP", Platforms::UDP},
    };
};

template <>
struct EnumTable<Orientation> {
    static constexpr std::string_view name = "Orientation";
    static inline const std::initializer_list<std::pair<std::string, Orientation>> values = {
        {"Landscape", Orientation::Landscape},
        {"Portrait", Orientation::Portrait},
    };
};

template <>
struct EnumTable<Brands> {
    static constexpr std::string_view name = "Brands";
    static inline const std::initializer_list<std::pair<std::string, Brands>> values = {
        {"Ardent", Brands::Ardent},     {"Bracken", Brands::Bracken},
        {"Cinder", Brands::Cinder},     {"Dunmore", Brands::Dunmore},
        {"Emberly", Brands::Emberly},   {"Fallow", Brands::Fallow},
        {"Gossamer", Brands::Gossamer}, {"Harrowgate", Brands::Harrowgate},
        {"Larkspur", Brands::Larkspur}, {"Juniper", Brands::Juniper},
        {"Kestrel", Brands::Kestrel},
    };
};

template <>
struct EnumTable<ProjectCategory> {
    static constexpr std::string_view name = "ProjectCategory";
    static inline const std::initializer_list<std::pair<std::string, ProjectCategory>> values = {
        {"Action", ProjectCategory::Action},
        {"Adventure", ProjectCategory::Adventure},
        {"Arcade", ProjectCategory::Arcade},
        {"Board", ProjectCategory::Board},
        {"Card", ProjectCategory::Card},
        {"Casino", ProjectCategory::Casino},
        {"Casual", ProjectCategory::Casual},
        {"Education", ProjectCategory::Education},
        {"Music", ProjectCategory::Music},
        {"Puzzle", ProjectCategory::Puzzle},
        {"Racing", ProjectCategory::Racing},
        {"RolePlaying", ProjectCategory::RolePlaying},
        {"Simulation", ProjectCategory::Simulation},
        {"Sports", ProjectCategory::Sports},
        {"Strategy", ProjectCategory::Strategy},
        {"Trivia", ProjectCategory::Trivia},
        {"Word", ProjectCategory::Word},
    };
};

template <>
struct EnumTable<PlacementNames> {
    static constexpr std::string_view name = "PlacementNames";
    static inline const std::initializer_list<std::pair<std::string, PlacementNames>> values = {
        {"MainMenu", PlacementNames::MainMenu},
        {"LevelSelection", PlacementNames::LevelSelection},
        {"PlayerSelection", PlacementNames::PlayerSelection},
        {"LoadingScreen", PlacementNames::LoadingScreen},
        {"PauseScreen", PlacementNames::PauseScreen},
        {"LevelComplete", PlacementNames::LevelComplete},
        {"LevelFailed", PlacementNames::LevelFailed},
        {"ModeSelection", PlacementNames::ModeSelection},
        {"AppOpen", PlacementNames::AppOpen},
        {"MediumRectangle", PlacementNames::MediumRectangle},
        {"Banner", PlacementNames::Banner},
        {"FreeCoins", PlacementNames::FreeCoins},
        {"RevivePlayer", PlacementNames::RevivePlayer},
    };
};

template <>
struct EnumTable<Networks> {
    static constexpr std::string_view name = "Networks";
    static inline const std::initializer_list<std::pair<std::string, Networks>> values = {
        {"ADMOB", Networks::ADMOB},
        {"MEDIATION", Networks::MEDIATION},
    };
};

}  // namespace quillon::shared
