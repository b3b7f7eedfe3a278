/*
 * Registers the start character's index and its spawn marker under the names that content uses.
 */
#include "kit/game/PlayerSpawn.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void PlayerSpawn::Reflect(engine::TypeBuilder<PlayerSpawn>& type) {
    type.Name("PlayerSpawn")
        .Field("PlayerIndex", &PlayerSpawn::PlayerIndex)
        .Field("SpawnPoint", &PlayerSpawn::SpawnPoint);
}

}  // namespace tessel
