#pragma once

#include "engine/reflect/Enum.h"
#include "engine/render/Mesh.h"

namespace engine {

// Built-in shapes: cube 1 m, sphere 1 m across, capsule and cylinder 2 m tall and 1 m across
// (along Y), plane 10 × 10 m facing +Y.
ENGINE_ENUM(PrimitiveType, int, None, Cube, Sphere, Capsule, Cylinder, Plane);

// A fresh mesh of the shape; None gives an empty one.
Mesh MakePrimitiveMesh(PrimitiveType type);
// One shared, never-changing mesh per shape, made on first use.
const Mesh& SharedPrimitiveMesh(PrimitiveType type);

}  // namespace engine
