#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Object;
}

namespace fps {

class TouchLookArea;

// The first-person look, on the player's body: yaw turns this object about the world's up axis,
// pitch tilts `camera` (a child) within [minimumPitch, maximumPitch]. Driven each LateUpdate by
// the mouse axes while the cursor is locked, by drags on `lookArea`, and by Look() (the input
// script). The player controller sets `climbing` and `ladderforward` while on a ladder; the
// yaw then stays within climbYawLimit of the ladder's facing.
class FirstPersonLook : public engine::Component {
public:
    engine::Ref<engine::Object> camera;
    // Null: no touch look.
    engine::Ref<TouchLookArea> lookArea;
    std::string mouseXAxis = "Mouse X";
    std::string mouseYAxis = "Mouse Y";
    float mouseSensitivity = 2.0f;  // [degrees per unit of the mouse axes]
    float touchSensitivity = 0.2f;  // [degrees per window pixel dragged]
    float minimumPitch = -80.0f;    // [degrees, negative looks down]
    float maximumPitch = 80.0f;     // [degrees]
    // Locks (hides) the cursor while enabled, for mouse look on a desktop without touch controls.
    bool lockCursor = false;

    // Set by the player controller while it climbs a ladder.
    bool climbing = false;
    // [world direction] the way a climber faces; only its horizontal part counts.
    glm::vec3 ladderforward{0.0f, 0.0f, 1.0f};
    float climbYawLimit = 60.0f;  // [degrees either side of ladderforward]

    // Turns by `yawDegrees` (positive right) and tilts by `pitchDegrees` (positive up), within
    // the limits.
    void Look(float yawDegrees, float pitchDegrees);
    // [degrees] the body's heading (0 along +z, positive to the right) and the camera's tilt.
    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }

    static void Reflect(engine::TypeBuilder<FirstPersonLook>& type);

protected:
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply();
    float MouseAxis(const std::string& name) const;

    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
};

}  // namespace fps
