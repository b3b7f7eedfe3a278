/*
 * Registers an item and its spawn marker as a pair of named object references.
 */
#include "kit/game/ItemSpawner.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void ItemSpawner::Reflect(engine::TypeBuilder<ItemSpawner>& type) {
    type.Name("ItemSpawner")
        .Field("Item", &ItemSpawner::Item)
        .Field("SpawnPoint", &ItemSpawner::SpawnPoint);
}

}  // namespace tessel
