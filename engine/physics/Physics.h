#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/reflect/Enum.h"

namespace engine {

class Collider;
class Object;

// Whether a query reports triggers: as the world's `queriesHitTriggers` says, never, or always.
ENGINE_ENUM(QueryTriggerInteraction, int, UseGlobal, Ignore, Collide);

// One thing a query touched. Valid within the frame that made it: keep a Ref to the collider
// or object to hold on to it.
struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    glm::vec3 point{0.0f};   // [world space]
    glm::vec3 normal{0.0f};  // of the surface hit, unit length
    float distance = 0.0f;   // [metres] from the origin along the direction
};

// Queries against the current runtime's physics world. Layer masks have bit n set for layer n;
// colliders on layers outside the mask are not seen. A query sees the poses of the last fixed
// step, or of the frame's first query or Move when that came later.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    // Everything but layer 2, "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray, if any. `direction` need not be unit length.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere of `radius` along the ray; the first collider it would touch.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the sphere, in the order they joined the world.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Bits of the named layers of the project; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
};

}  // namespace engine
