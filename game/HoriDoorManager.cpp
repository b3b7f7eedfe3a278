/*
 * Opens up to two doors on trigger entry, checking each on its own, so one that is unassigned or
 * already open does not hold back the other.
 */
#include "game/HoriDoorManager.h"

#include "engine/reflect/TypeBuilder.h"
#include "fps/door/SlidingDoor.h"

namespace game {

void OpenIfClosed(fps::SlidingDoor* door) {
    if (door && door->closed) door->OpenDoor();
}

void HoriDoorManager::OnTriggerEnter(engine::Collider&) {
    OpenIfClosed(door1.get());
    OpenIfClosed(door2.get());
}

void HoriDoorManager::Reflect(engine::TypeBuilder<HoriDoorManager>& type) {
    type.Name("HoriDoorManager")
        .Field("door1", &HoriDoorManager::door1)
        .Field("door2", &HoriDoorManager::door2);
}

}  // namespace game
