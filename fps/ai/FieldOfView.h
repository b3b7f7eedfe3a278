#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Object;
}

namespace fps {

// What an enemy sees, refreshed every refreshInterval on game time while enabled: the objects
// of colliders on `targetMask` within viewRadius of the eye, whose direction lies within half
// of viewAngle of the object's facing, with no collider on `obstacleMask` in between. The
// enemy's brain reads canSeeTarget.
class FieldOfView : public engine::Component {
public:
    float viewRadius = 15.0f;  // [metres]
    float viewAngle = 90.0f;   // [degrees] the whole cone, centred on the facing
    int targetMask = 0;
    int obstacleMask = engine::Physics::kDefaultRaycastLayers;
    float refreshInterval = 0.2f;  // [seconds, game time]
    // [metres] above the object's origin, along its up: raise it when the origin is at the feet.
    float eyeHeight = 0.0f;

    // At least one target was in view at the last refresh.
    bool canSeeTarget = false;
    // The targets in view at the last refresh, nearest first.
    std::vector<engine::Ref<engine::Object>> visibleTargets;

    // Refreshes now; the routine also calls it.
    void FindVisibleTargets();

    static void Reflect(engine::TypeBuilder<FieldOfView>& type);

protected:
    void OnEnable() override;

private:
    engine::Routine Refresh();
    bool InView(const engine::Object& target, glm::vec3 eye) const;
};

}  // namespace fps
