/*
 * Offers physics queries as static calls that need no world at hand. Each cast or overlap goes to
 * the physics world of the runtime that Runtime::Get returns, and its answer comes back unchanged;
 * GetMask builds a layer mask for them from the project's layer names.
 */
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Runtime::Get().physics().Raycast(origin, direction, maxDistance, layerMask, triggers,
                                            &hit);
}

// Passes null for the hit, for callers that need just the yes or no.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Runtime::Get().physics().Raycast(origin, direction, maxDistance, layerMask, triggers,
                                            nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Runtime::Get().physics().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return Runtime::Get().physics().SphereCast(origin, radius, direction, maxDistance, layerMask,
                                               triggers, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return Runtime::Get().physics().OverlapSphere(center, radius, layerMask, triggers);
}

// Sets one bit per named layer: layers 3 and 5 give 8 | 32 = 40. Naming a layer twice changes
// nothing, and an empty list gives 0.
int Physics::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        std::optional<int> layer = Runtime::Get().project().LayerIndex(name);
        // An unknown name is logged and adds no bit, while the other names still count.
        if (layer)
            mask |= 1 << *layer;
        else
            Log::Error("Physics.GetMask: no layer named '{}'", name);
    }
    return mask;
}

}  // namespace engine
