#include "fps/look/LadderVolume.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "fps/look/FirstPersonLook.h"

namespace fps {
namespace {

glm::vec3 UnitOr(glm::vec3 direction, glm::vec3 fallback) {
    float length = glm::length(direction);
    return length > 1e-6f ? direction / length : fallback;
}

}  // namespace

glm::vec3 LadderVolume::ClimbDirection() const {
    return UnitOr(transform().rotation() * climbdirection, {0.0f, 1.0f, 0.0f});
}

glm::vec3 LadderVolume::LadderForward() const {
    return UnitOr(transform().rotation() * ladderforward, {0.0f, 0.0f, 1.0f});
}

glm::vec3 LadderVolume::HoldPoint(glm::vec3 climber) const {
    glm::vec3 origin = transform().position();
    glm::vec3 up = ClimbDirection();
    return origin + up * glm::dot(climber - origin, up);
}

void LadderVolume::OnTriggerEnter(engine::Collider& other) {
    engine::Object& body = other.object();
    if (auto* climber = body.GetComponentInParent<ILadderClimber>()) climber->EnterLadder(*this);
    if (auto* look = body.GetComponentInParent<FirstPersonLook>()) {
        look->climbing = true;
        look->ladderforward = LadderForward();
    }
}

void LadderVolume::OnTriggerExit(engine::Collider& other) {
    engine::Object& body = other.object();
    if (auto* climber = body.GetComponentInParent<ILadderClimber>()) climber->ExitLadder(*this);
    if (auto* look = body.GetComponentInParent<FirstPersonLook>()) look->climbing = false;
}

void LadderVolume::Reflect(engine::TypeBuilder<LadderVolume>& type) {
    type.Name("LadderVolume")
        .Field("climbdirection", &LadderVolume::climbdirection)
        .Field("ladderforward", &LadderVolume::ladderforward);
}

}  // namespace fps
