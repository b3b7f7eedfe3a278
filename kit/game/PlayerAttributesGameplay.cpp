/*
 * Gives a list entry its label from the character it refers to, and registers the entry's two
 * references by name for the reflection system.
 */
#include "kit/game/PlayerAttributesGameplay.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

std::string PlayerAttributesGameplay::GetPlayerName() const {
    engine::Object* player = PlayerObject.get();
    return player ? player->name() : "No Player Assigned !";
}

void PlayerAttributesGameplay::Reflect(engine::TypeBuilder<PlayerAttributesGameplay>& type) {
    type.Name("PlayerAttributesGameplay")
        .Field("PlayerObject", &PlayerAttributesGameplay::PlayerObject)
        .Field("PlayerControls", &PlayerAttributesGameplay::PlayerControls);
}

}  // namespace tessel
