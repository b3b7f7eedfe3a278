#include "fps/look/LadderVolume.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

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

void LadderVolume::Reflect(engine::TypeBuilder<LadderVolume>& type) {
    type.Name("LadderVolume")
        .Field("climbdirection", &LadderVolume::climbdirection)
        .Field("ladderforward", &LadderVolume::ladderforward);
}

}  // namespace fps
