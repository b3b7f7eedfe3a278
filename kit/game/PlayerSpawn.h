#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// A level's start character: its position in the game controller's character list and the
// marker object whose transform is the spawn point.
struct PlayerSpawn {
    // Zero-based.
    int32_t PlayerIndex = 0;
    engine::Ref<engine::Object> SpawnPoint;

    static void Reflect(engine::TypeBuilder<PlayerSpawn>& type);
};

}  // namespace tessel
