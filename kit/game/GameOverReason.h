#pragma once

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"

namespace tessel {

// Why a level was lost, as shown on the failure panel; a loss report carries an index into the
// game controller's list of these.
struct GameOverReason {
    engine::AssetRef<engine::Texture> Icon;
    std::string Reason;

    static void Reflect(engine::TypeBuilder<GameOverReason>& type);
};

}  // namespace tessel
