#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/Enum.h"

namespace engine {

class Mesh;

// The local axis a capsule's length runs along.
ENGINE_ENUM(CapsuleDirection, int, X = 0, Y = 1, Z = 2);

// What a collider looks like to the physics world, in its object's local space before scale.
// Colliders describe themselves with it; the world rebuilds a body's shape whenever the
// description (or the object's scale) changes, so fields may be edited at run time.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents [metres]
    float radius = 0.5f;   // sphere, capsule [metres]
    float height = 2.0f;   // capsule, end to end [metres]
    CapsuleDirection direction = CapsuleDirection::Y;
    const Mesh* mesh = nullptr;  // null: the collider has nothing to collide with
    bool convex = false;         // mesh: its convex hull, which may move

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
