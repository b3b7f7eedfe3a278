/*
 * Deactivates its object at start unless the game manager's current mode is in the list set for
 * that object.
 */
#include "game/ModeVisibility.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"

namespace game {

void ModeVisibility::Start() {
    const tessel::GameMode mode = tessel::GameManager::Instance().CurrentGameMode;
    // An empty list matches no mode, so the object is switched off whatever the mode.
    if (std::find(VisibleInModes.begin(), VisibleInModes.end(), mode) == VisibleInModes.end())
        object().SetActive(false);
}

void ModeVisibility::Reflect(engine::TypeBuilder<ModeVisibility>& type) {
    type.Name("ModeVisibility").Field("VisibleInModes", &ModeVisibility::VisibleInModes);
}

}  // namespace game
