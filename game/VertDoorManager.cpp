/*
 * Hands door1 to OpenIfClosed whenever a collider enters, without filtering by tag or object, and
 * registers door1 for reflection.
 */
#include "game/VertDoorManager.h"

#include "engine/reflect/TypeBuilder.h"
#include "fps/door/SlidingDoor.h"
#include "game/HoriDoorManager.h"

namespace game {

void VertDoorManager::OnTriggerEnter(engine::Collider&) {
    OpenIfClosed(door1.get());
}

void VertDoorManager::Reflect(engine::TypeBuilder<VertDoorManager>& type) {
    type.Name("VertDoorManager").Field("door1", &VertDoorManager::door1);
}

}  // namespace game
