#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// An object moved, at level start, to the position and rotation of the marker SpawnPoint.
struct ItemSpawner {
    engine::Ref<engine::Object> Item;
    engine::Ref<engine::Object> SpawnPoint;

    static void Reflect(engine::TypeBuilder<ItemSpawner>& type);
};

}  // namespace tessel
