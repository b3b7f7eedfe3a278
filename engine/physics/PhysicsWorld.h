#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

class CharacterController;
class Collider;
class DebugDraw;
class Joint;
class Rigidbody;
class Runtime;

// The world-space geometry of a static, non-trigger collider, for building navigation data.
// Boxes keep their shape; everything else is given as triangles.
struct StaticGeometry {
    const Collider* collider = nullptr;
    bool isBox = false;
    glm::mat4 boxTransform{1.0f};     // box: unit cube [-0.5, 0.5]³ to world
    std::vector<glm::vec3> vertices;  // triangles: world space
    std::vector<uint32_t> indices;    // three per triangle
};

// The runtime's one physics world, on Bullet. Colliders, bodies and joints join it while
// enabled on active objects, whatever scene they are in. The runtime calls Step in each fixed
// step of a frame and Interpolate after the last one; queries and CharacterController::Move may
// run at any time. Trigger events are raised from Step, and from removal when a collider
// leaves the world while it overlaps a trigger.
class PhysicsWorld {
public:
    // `collisionMasks[layer]` has a bit for each layer that layer collides with.
    PhysicsWorld(Runtime& runtime, const std::array<uint32_t, 32>& collisionMasks);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // [m/s²]
    // What QueryTriggerInteraction::UseGlobal means.
    bool queriesHitTriggers = true;

    bool LayersCollide(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // Reads the scene's poses, advances the simulation by `seconds`, writes the moved bodies
    // back and raises the trigger events of the pairs that began or ended overlapping.
    void Step(double seconds);
    // Puts interpolating bodies at `alpha` [0 … 1] of the way from the previous step's pose to
    // the last one.
    void Interpolate(float alpha);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                    RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    // Static non-trigger colliders in the world now, in the order they joined it.
    std::vector<StaticGeometry> StaticColliderGeometry();
    // Outlines of every collider: triggers in their own colour.
    void DrawColliders(DebugDraw& draw);

    size_t colliderCount() const;

    // Called by the components from their OnEnable/OnDisable.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void BodyChanged(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    // CharacterController::Move.
    int Move(CharacterController& controller, const glm::vec3& motion, bool& grounded);
    // Rigidbody's state, zero (and ignored) while it has no body in the world.
    glm::vec3 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, const glm::vec3& velocity);
    bool IsSleeping(const Rigidbody& body) const;

private:
    bool HitsTriggers(QueryTriggerInteraction triggers) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
