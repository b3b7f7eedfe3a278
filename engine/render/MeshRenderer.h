#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "engine/resources/AssetRef.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Draws a mesh with a material at its object's transform. The mesh is a model resource (a
// ".gltf"/".glb" file) when `mesh` names one, else the built-in `primitive`. The material is the
// shared asset when `sharedMaterial` names one, else the inline `material`.
class MeshRenderer : public Renderer {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    AssetRef<Mesh> mesh;
    AssetRef<Material> sharedMaterial;
    Material material;

    // What it draws now; null when the model is missing or the primitive is None.
    const Mesh* currentMesh() const;
    const Material& currentMaterial() const;
    Bounds localBounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer>& type);
};

}  // namespace engine
