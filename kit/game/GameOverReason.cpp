/*
 * Registers the icon and text of a loss reason under the names authored content uses.
 */
#include "kit/game/GameOverReason.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void GameOverReason::Reflect(engine::TypeBuilder<GameOverReason>& type) {
    type.Name("GameOverReason")
        .Field("Icon", &GameOverReason::Icon)
        .Field("Reason", &GameOverReason::Reason);
}

}  // namespace tessel
