#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace fps {
class SlidingDoor;
}

namespace game {

// A trigger volume before a pair of horizontal sliding doors: anything entering it opens each
// assigned door that is closed; a door already open is left to run its course.
class HoriDoorManager : public engine::Component {
public:
    engine::Ref<fps::SlidingDoor> door1;
    engine::Ref<fps::SlidingDoor> door2;

    static void Reflect(engine::TypeBuilder<HoriDoorManager>& type);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

// Opens `door` when it is assigned and closed.
void OpenIfClosed(fps::SlidingDoor* door);

}  // namespace game
