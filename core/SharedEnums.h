#pragma once

#include <cstdint>

#include "core/EnumTable.h"
#include "engine/reflect/Enum.h"

namespace quillon::shared {

// The vocabulary shared by the kit, the mediation library and the backend. Values are fixed:
// they travel in settings assets and backend records.

ENGINE_ENUM(Platforms, int32_t, Google = 0, Apple = 1, Amazon = 2, UDP = 3);

ENGINE_ENUM(Orientation, int32_t, Landscape = 0, Portrait = 1);

// Publishing labels.
ENGINE_ENUM(Brands, int32_t, Ardent = 0, Bracken = 1, Cinder = 2, Dunmore = 3, Emberly = 4,
            Fallow = 5, Gossamer = 6, Harrowgate = 7, Larkspur = 8, Juniper = 9, Kestrel = 10);

ENGINE_ENUM(ProjectCategory, int32_t, Action = 0, Adventure = 1, Arcade = 2, Board = 3, Card = 4,
            Casino = 5, Casual = 6, Education = 7, Music = 8, Puzzle = 9, Racing = 10,
            RolePlaying = 11, Simulation = 12, Sports = 13, Strategy = 14, Trivia = 15, Word = 16);

ENGINE_ENUM(PlacementNames, int32_t, MainMenu = 0, LevelSelection = 1, PlayerSelection = 2,
            LoadingScreen = 3, PauseScreen = 4, LevelComplete = 5, LevelFailed = 6,
            ModeSelection = 7, AppOpen = 8, MediumRectangle = 9, Banner = 10, FreeCoins = 11,
            RevivePlayer = 12);

ENGINE_ENUM(Networks, int32_t, ADMOB = 0, MEDIATION = 1);

}  // namespace quillon::shared
