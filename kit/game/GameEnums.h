#pragma once

#include <cstdint>
#include <string>

#include "core/EnumTable.h"

namespace tessel {

// The kit's enumerations. Their numbers are stored in authored content and passed between
// scenes, so values are fixed and never renumbered; content files name them by the texts in the
// tables below.

// A scene is loaded by the name its value prints as (SceneName(Scenes::MainMenu) == "MainMenu").
enum class Scenes : int32_t {
    SplashScreen = 0,
    LoadingScreen = 1,
    MainMenu = 2,
    LevelSelection = 3,
    PlayerSelection = 4,
    WeaponSelection = 5,
    GamePlay = 6,
};
enum class GameMode : int32_t { LevelMode = 0, SurvivalMode = 1, SandboxMode = 2 };
enum class SoundType : int32_t {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
};
// Spelled "GameLoose" on purpose: content and logs use that name.
enum class GameState : int32_t {
    None = 0,
    GamePaused = 1,
    GameResumed = 2,
    GameWin = 3,
    GameLoose = 4
};
enum class ItemPurchaseTypes : int32_t { None = 0, LevelBased = 1, VirtualItem = 2 };
enum class CurrencyTypes : int32_t { Coins = 0, Gems = 1 };
enum class Sequences : int32_t { Sequential = 0, Random = 1 };

// The name of the scene loaded for `scene`; a value outside the table prints as its number.
std::string SceneName(Scenes scene);

}  // namespace tessel

namespace quillon::shared {

template <>
struct EnumTable<tessel::Scenes> {
    using E = tessel::Scenes;
    static constexpr std::string_view name = "Scenes";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"SplashScreen", E::SplashScreen},
        {"LoadingScreen", E::LoadingScreen},
        {"MainMenu", E::MainMenu},
        {"LevelSelection", E::LevelSelection},
        {"PlayerSelection", E::PlayerSelection},
        {"WeaponSelection", E::WeaponSelection},
        {"GamePlay", E::GamePlay},
    };
};

template <>
struct EnumTable<tessel::GameMode> {
    using E = tessel::GameMode;
    static constexpr std::string_view name = "GameMode";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"LevelMode", E::LevelMode},
        {"SurvivalMode", E::SurvivalMode},
        {"SandboxMode", E::SandboxMode},
    };
};

template <>
struct EnumTable<tessel::SoundType> {
    using E = tessel::SoundType;
    static constexpr std::string_view name = "SoundType";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"GameSplash", E::GameSplash},       {"MenusMusic", E::MenusMusic},
        {"GamePlayMusic", E::GamePlayMusic}, {"LevelComplete", E::LevelComplete},
        {"LevelFailed", E::LevelFailed},     {"ButtonPressed", E::ButtonPressed},
        {"CountDown", E::CountDown},         {"VirtualItemPurchased", E::VirtualItemPurchased},
    };
};

template <>
struct EnumTable<tessel::GameState> {
    using E = tessel::GameState;
    static constexpr std::string_view name = "GameState";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"None", E::None},       {"GamePaused", E::GamePaused}, {"GameResumed", E::GameResumed},
        {"GameWin", E::GameWin}, {"GameLoose", E::GameLoose},
    };
};

template <>
struct EnumTable<tessel::ItemPurchaseTypes> {
    using E = tessel::ItemPurchaseTypes;
    static constexpr std::string_view name = "ItemPurchaseTypes";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"None", E::None},
        {"LevelBased", E::LevelBased},
        {"VirtualItem", E::VirtualItem},
    };
};

template <>
struct EnumTable<tessel::CurrencyTypes> {
    using E = tessel::CurrencyTypes;
    static constexpr std::string_view name = "CurrencyTypes";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"Coins", E::Coins},
        {"Gems", E::Gems},
    };
};

template <>
struct EnumTable<tessel::Sequences> {
    using E = tessel::Sequences;
    static constexpr std::string_view name = "Sequences";
    static inline const std::initializer_list<std::pair<std::string, E>> values = {
        {"Sequential", E::Sequential},
        {"Random", E::Random},
    };
};

}  // namespace quillon::shared
