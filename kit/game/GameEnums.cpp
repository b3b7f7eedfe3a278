/*
 * Turns a Scenes value into its printed name for scene loading.
 */
#include "kit/game/GameEnums.h"

namespace tessel {

std::string SceneName(Scenes scene) {
    return quillon::shared::NameOf(scene);
}

}  // namespace tessel
