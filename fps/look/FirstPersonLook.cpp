/*
 * Turns mouse motion, touch drags and scripted turns into a yaw for the body and a pitch for the
 * camera. All of them go through Look(), which wraps the yaw, applies the ladder and pitch limits
 * and lets Apply write both rotations. The stored angles are the source of truth: Start reads them
 * from the scene once, and after that each Apply overwrites the transforms.
 */
#include "fps/look/FirstPersonLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "fps/touch/TouchLookArea.h"

namespace fps {
namespace {

// [degrees] in (-180, 180].
float Wrap(float degrees) {
    // fmod keeps the sign of its input, hence the correction below: -200 gives -20, then 340, and
    // finally 160.
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped - 180.0f;
}

// [degrees] the heading of a direction, 0 along +z, positive towards +x.
float Heading(glm::vec3 direction) {
    // x comes first so that the angle is measured from +z: a direction along +x gives 90.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

void FirstPersonLook::OnEnable() {
    if (lockCursor) runtime().input().pointer().SetCursorLocked(true);
}

void FirstPersonLook::OnDisable() {
    if (lockCursor) runtime().input().pointer().SetCursorLocked(false);
}

// Starts from the authored pose, so a scene's placement of the player stands.
void FirstPersonLook::Start() {
    m_yaw = Heading(transform().forward());
    if (engine::Object* view = camera.get()) {
        glm::vec3 forward = view->transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        m_pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    }
    // A turn of zero still applies the limits, so an authored pitch of 85 starts at 80 by default.
    Look(0.0f, 0.0f);
}

float FirstPersonLook::MouseAxis(const std::string& name) const {
    const engine::Input& input = runtime().input();
    // An axis that is not set up counts as no motion.
    return input.HasAxis(name) ? input.GetAxis(name) : 0.0f;
}

void FirstPersonLook::LateUpdate() {
    glm::vec2 turn(0.0f);
    if (runtime().input().pointer().cursorLocked())
        turn += glm::vec2(MouseAxis(mouseXAxis), MouseAxis(mouseYAxis)) * mouseSensitivity;
    // Adds to the mouse's turn. Both are amounts moved, not speeds, so no frame time enters: a
    // drag of 100 pixels turns 20 degrees by default.
    if (TouchLookArea* area = lookArea.get()) turn += area->TakeMotion() * touchSensitivity;
    // While climbing, Look runs even without input, so the yaw is pulled within the limit as soon
    // as the ladder's facing is set.
    if (turn != glm::vec2(0.0f) || climbing) Look(turn.x, turn.y);
}

void FirstPersonLook::Look(float yawDegrees, float pitchDegrees) {
    m_yaw = Wrap(m_yaw + yawDegrees);
    glm::vec3 facing(ladderforward.x, 0.0f, ladderforward.z);
    // A facing with no horizontal part has no heading, so the limit is left out.
    if (climbing && facing != glm::vec3(0.0f)) {
        float ladder = Heading(facing);
        // A negative limit would give std::clamp a lower bound above its upper one, which is
        // undefined.
        float limit = std::max(climbYawLimit, 0.0f);
        // Clamps the difference, not the angle, so it works across the ±180 seam: with the ladder
        // at 170 and the yaw at -120, the difference is 70, cut to 60, giving 230, which wraps to
        // -130.
        m_yaw = Wrap(ladder + std::clamp(Wrap(m_yaw - ladder), -limit, limit));
    }
    m_pitch = std::clamp(m_pitch + pitchDegrees, minimumPitch, maximumPitch);
    Apply();
}

// Positive rotation about y turns +z towards +x (right); about x it turns +z downwards.
void FirstPersonLook::Apply() {
    // The body is turned in world space and the camera in the body's frame, so the two angles stay
    // independent.
    transform().SetRotation(glm::angleAxis(glm::radians(m_yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    if (engine::Object* view = camera.get())
        view->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(-m_pitch), glm::vec3(1.0f, 0.0f, 0.0f)));
}

void FirstPersonLook::Reflect(engine::TypeBuilder<FirstPersonLook>& type) {
    type.Name("FirstPersonLook")
        .Field("camera", &FirstPersonLook::camera)
        .Field("lookArea", &FirstPersonLook::lookArea)
        .Field("mouseXAxis", &FirstPersonLook::mouseXAxis)
        .Field("mouseYAxis", &FirstPersonLook::mouseYAxis)
        .Field("mouseSensitivity", &FirstPersonLook::mouseSensitivity)
        .Field("touchSensitivity", &FirstPersonLook::touchSensitivity)
        .Field("minimumPitch", &FirstPersonLook::minimumPitch)
        .Field("maximumPitch", &FirstPersonLook::maximumPitch)
        .Field("lockCursor", &FirstPersonLook::lockCursor)
        .Field("climbing", &FirstPersonLook::climbing)
        .Field("ladderforward", &FirstPersonLook::ladderforward)
        .Field("climbYawLimit", &FirstPersonLook::climbYawLimit);
}

}  // namespace fps
