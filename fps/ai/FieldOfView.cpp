/*
 * Keeps an enemy's list of visible targets up to date. While the component is enabled, a routine
 * scans at intervals: a sphere query gathers candidates, InView tests each for distance, angle and
 * a clear line, and the survivors replace the previous list, sorted by distance. The scan can also
 * be called directly for an immediate result.
 */
#include "fps/ai/FieldOfView.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace fps {
namespace {

// Argument order matters: the first is the possible part, the second the object it may belong to.
bool InHierarchyOf(const engine::Object& part, const engine::Object& whole) {
    return part.transform().IsChildOf(whole.transform());
}

}  // namespace

// Deactivation ends the routine; every activation starts it afresh.
void FieldOfView::OnEnable() {
    StartRoutine(Refresh());
}

engine::Routine FieldOfView::Refresh() {
    for (;;) {
        FindVisibleTargets();
        // The interval is read anew each round, so a changed value counts from the next wait.
        co_await engine::Wait(refreshInterval);
    }
}

void FieldOfView::FindVisibleTargets() {
    glm::vec3 eye = transform().position() + transform().up() * eyeHeight;
    std::vector<engine::Object*> seen;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             eye, viewRadius, targetMask, engine::QueryTriggerInteraction::Ignore)) {
        engine::Object& target = collider->object();
        // Skips the viewer itself, and an object already accepted through another of its
        // colliders, so no target is listed twice.
        if (InHierarchyOf(target, object()) ||
            std::find(seen.begin(), seen.end(), &target) != seen.end())
            continue;
        if (InView(target, eye)) seen.push_back(&target);
    }
    std::sort(seen.begin(), seen.end(), [eye](engine::Object* a, engine::Object* b) {
        return glm::distance(a->transform().position(), eye) <
               glm::distance(b->transform().position(), eye);
    });
    // The old results stay in place until the new list is complete and sorted.
    visibleTargets.clear();
    for (engine::Object* target : seen) visibleTargets.push_back(target->ref());
    canSeeTarget = !visibleTargets.empty();
}

// Within reach and the cone, and the first obstacle along the line, if any, is the target
// itself (or a part of it). The viewer's own colliders never hide anything.
bool FieldOfView::InView(const engine::Object& target, glm::vec3 eye) const {
    glm::vec3 toTarget = target.transform().position() - eye;
    float distance = glm::length(toTarget);
    // Measured to the target's origin, not its collider: with a radius of 15, an object whose
    // collider reaches into the sphere but whose origin is 15.4 away is not seen.
    if (distance > viewRadius) return false;
    // Practically at the eye there is no direction to normalise, so the target counts as seen.
    if (distance < 1e-4f) return true;
    glm::vec3 direction = toTarget / distance;
    // Rounding can push the dot product just past 1, where acos gives NaN and the angle test below
    // would never reject.
    float cosine = std::clamp(glm::dot(transform().forward(), direction), -1.0f, 1.0f);
    // viewAngle is the whole cone: 90 allows 45 degrees to either side.
    if (glm::degrees(std::acos(cosine)) > viewAngle * 0.5f) return false;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             eye, direction, distance, obstacleMask, engine::QueryTriggerInteraction::Ignore)) {
        if (InHierarchyOf(*hit.object, object())) continue;
        // The first hit that is not the viewer's own decides; later hits are not looked at.
        return InHierarchyOf(*hit.object, target);
    }
    // Nothing in the way, which also covers a target that is not on obstacleMask itself.
    return true;
}

void FieldOfView::Reflect(engine::TypeBuilder<FieldOfView>& type) {
    type.Name("FieldOfView")
        .Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("targetMask", &FieldOfView::targetMask)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("refreshInterval", &FieldOfView::refreshInterval)
        .Field("eyeHeight", &FieldOfView::eyeHeight)
        .Field("canSeeTarget", &FieldOfView::canSeeTarget)
        .Method("FindVisibleTargets", &FieldOfView::FindVisibleTargets);
}

}  // namespace fps
