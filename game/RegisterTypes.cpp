#include "game/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/CustomUI.h"
#include "game/InputExtended.h"
#include "game/LevelManager.h"
#include "game/ModeVisibility.h"
#include "game/StageVisibility.h"

namespace game {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.Register<LevelManager>();
    registry.Register<CustomUI>();
    registry.Register<StageVisibility>();
    registry.Register<ModeVisibility>();

    // The player, interaction, pick-ups, doors and lights.
    registry.Register<InputExtended>();
}

}  // namespace game
