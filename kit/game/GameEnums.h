#pragma once

#include <cstdint>
#include <string>

#include "core/EnumTable.h"
#include "engine/reflect/Enum.h"

namespace tessel {

// The kit's enumerations. Their numbers are stored in authored content and passed between
// scenes, so values are fixed and never renumbered; content files name them by their value
// names.

// A scene is loaded by the name its value prints as (SceneName(Scenes::MainMenu) == "MainMenu").
ENGINE_ENUM(Scenes, int32_t, SplashScreen = 0, LoadingScreen = 1, MainMenu = 2, LevelSelection = 3,
            PlayerSelection = 4, WeaponSelection = 5, GamePlay = 6);
ENGINE_ENUM(GameMode, int32_t, LevelMode = 0, SurvivalMode = 1, SandboxMode = 2);
ENGINE_ENUM(SoundType, int32_t, GameSplash = 0, MenusMusic = 1, GamePlayMusic = 2,
            LevelComplete = 3, LevelFailed = 4, ButtonPressed = 5, CountDown = 6,
            VirtualItemPurchased = 7);
// Spelled "GameLoose" on purpose: content and logs use that name.
ENGINE_ENUM(GameState, int32_t, None = 0, GamePaused = 1, GameResumed = 2, GameWin = 3,
            GameLoose = 4);
ENGINE_ENUM(ItemPurchaseTypes, int32_t, None = 0, LevelBased = 1, VirtualItem = 2);
ENGINE_ENUM(CurrencyTypes, int32_t, Coins = 0, Gems = 1);
ENGINE_ENUM(Sequences, int32_t, Sequential = 0, Random = 1);

// The name of the scene loaded for `scene`; a value outside the table prints as its number.
std::string SceneName(Scenes scene);

}  // namespace tessel
