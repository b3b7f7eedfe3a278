#pragma once

#include "core/SharedEnums.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// One ad placement of the game with its on/off switch.
struct AdPlacements {
    bool Use = false;
    quillon::shared::PlacementNames PlacementName = quillon::shared::PlacementNames::MainMenu;

    AdPlacements() = default;
    AdPlacements(bool use, quillon::shared::PlacementNames placementName)
        : Use(use), PlacementName(placementName) {}

    static void Reflect(engine::TypeBuilder<AdPlacements>& type);
};

}  // namespace tessel
