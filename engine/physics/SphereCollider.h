#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // [metres]

    ColliderShape shape() const override;
    static void Reflect(TypeBuilder<SphereCollider>& type);
};

}  // namespace engine
