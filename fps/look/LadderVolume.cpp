/*
 * Tells a climbing body when it enters and leaves a ladder, and where and which way to climb.
 * m_inside lists the colliders in the volume; comparing the listeners above each collider shows
 * whether its body is already on, so only the first collider in and the last one out cause a
 * change. On leaving, other volumes are asked before the look stops climbing.
 */
#include "fps/look/LadderVolume.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "fps/look/FirstPersonLook.h"

namespace fps {
namespace {

// Avoids dividing by a length near zero. The fallback is returned as it is, so it must be unit
// length already.
glm::vec3 UnitOr(glm::vec3 direction, glm::vec3 fallback) {
    float length = glm::length(direction);
    return length > 1e-6f ? direction / length : fallback;
}

// Who a collider's body tells about ladders; two colliders with the same are one body.
struct LadderListeners {
    ILadderClimber* climber = nullptr;
    FirstPersonLook* look = nullptr;
    // Compares the pointers, that is, identity.
    bool operator==(const LadderListeners&) const = default;
};

LadderListeners LadderListenersOf(const engine::Collider& collider) {
    engine::Object& body = collider.object();
    return {body.GetComponentInParent<ILadderClimber>(),
            body.GetComponentInParent<FirstPersonLook>()};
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
    // Projects onto the axis, which has no ends here: with the origin at zero and up along y, a
    // climber at (0.4, 2.5, -0.3) holds on at (0, 2.5, 0).
    return origin + up * glm::dot(climber - origin, up);
}

bool LadderVolume::HoldsBodyOf(const engine::Collider& collider,
                               const engine::Collider* except) const {
    LadderListeners body = LadderListenersOf(collider);
    return std::ranges::any_of(m_inside, [&](const engine::Ref<engine::Collider>& inside) {
        const engine::Collider* held = inside.get();
        // A collider that no longer exists leaves a null reference, which must not count as a body
        // inside.
        return held && held != except && LadderListenersOf(*held) == body;
    });
}

void LadderVolume::OnTriggerEnter(engine::Collider& other) {
    // Asked before `other` is added, and leaving it out, so that it cannot count as its own
    // predecessor.
    bool alreadyOn = HoldsBodyOf(other, &other);
    m_inside.emplace_back(other);
    if (alreadyOn) return;
    LadderListeners body = LadderListenersOf(other);
    if (body.climber) body.climber->EnterLadder(*this);
    if (body.look) {
        body.look->climbing = true;
        // When volumes overlap, the one entered last sets the facing.
        body.look->ladderforward = LadderForward();
    }
}

void LadderVolume::OnTriggerExit(engine::Collider& other) {
    // Also clears out references to colliders that are gone.
    std::erase_if(m_inside, [&](const engine::Ref<engine::Collider>& inside) {
        return !inside || inside.get() == &other;
    });
    // `other` is off the list by now, so nothing has to be excepted; any match is another collider
    // of the same body.
    if (HoldsBodyOf(other, nullptr)) return;
    LadderListeners body = LadderListenersOf(other);
    if (body.climber) body.climber->ExitLadder(*this);
    if (body.look) ClimbOnInAnotherVolume(*body.look, other);
}

// Off this volume but maybe still in an overlapping one, which then gives the facing.
void LadderVolume::ClimbOnInAnotherVolume(FirstPersonLook& look, const engine::Collider& leaving) {
    // The first other volume still holding the body gives the facing; only when there is none does
    // climbing end.
    for (LadderVolume* volume : runtime().FindObjectsOfType<LadderVolume>()) {
        if (volume != this && volume->HoldsBodyOf(leaving, nullptr)) {
            look.ladderforward = volume->LadderForward();
            return;
        }
    }
    look.climbing = false;
}

void LadderVolume::Reflect(engine::TypeBuilder<LadderVolume>& type) {
    type.Name("LadderVolume")
        .Field("climbdirection", &LadderVolume::climbdirection)
        .Field("ladderforward", &LadderVolume::ladderforward);
}

}  // namespace fps
