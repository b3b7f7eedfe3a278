#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace tessel {

// A playable character of the gameplay scene and the canvas group of its on-screen controls.
struct PlayerAttributesGameplay {
    engine::Ref<engine::Object> PlayerObject;
    engine::Ref<engine::CanvasGroup> PlayerControls;

    // The object's name, or "No Player Assigned !" without one; labels list entries.
    std::string GetPlayerName() const;

    static void Reflect(engine::TypeBuilder<PlayerAttributesGameplay>& type);
};

}  // namespace tessel
