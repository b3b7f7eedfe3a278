/*
 * Registers PlayerData and its unlock flag by name with the engine's reflection.
 */
#include "kit/save/PlayerData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void PlayerData::Reflect(engine::TypeBuilder<PlayerData>& type) {
    type.Name("PlayerData").Field("isUnlocked", &PlayerData::isUnlocked);
}

}  // namespace tessel
