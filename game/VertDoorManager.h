#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace fps {
class SlidingDoor;
}

namespace game {

// A trigger volume before a vertical sliding door (a shutter): anything entering it opens the
// door when it is closed.
class VertDoorManager : public engine::Component {
public:
    engine::Ref<fps::SlidingDoor> door1;

    static void Reflect(engine::TypeBuilder<VertDoorManager>& type);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
