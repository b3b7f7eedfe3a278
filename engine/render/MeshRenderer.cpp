/*
 * Picks the mesh and material in effect at the moment of each call; the local bounds go through
 * the same mesh choice, so they follow it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

const Mesh* MeshRenderer::currentMesh() const {
    // A named model that resolves to null is not replaced by the primitive.
    if (!mesh.empty()) return mesh.get();
    if (primitive == PrimitiveType::None) return nullptr;
    return &SharedPrimitiveMesh(primitive);
}

const Material& MeshRenderer::currentMaterial() const {
    // Unlike the mesh, a null shared material falls back to the inline one.
    if (const Material* shared = sharedMaterial.get()) return *shared;
    return material;
}

Bounds MeshRenderer::localBounds() const {
    const Mesh* drawn = currentMesh();
    return drawn ? drawn->bounds() : Bounds{};
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Name("MeshRenderer")
        .Field("primitive", &MeshRenderer::primitive)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace engine
