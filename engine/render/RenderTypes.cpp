/*
 * Hands the type registry the three render enumerations, then the asset and component classes.
 * RenderTexture, for one, carries a static Reflect that gives its name, its `size` field and its
 * Release method.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterEnum<CameraClearFlags>();
    registry.RegisterEnum<LightType>();
    registry.RegisterEnum<PrimitiveType>();
    registry.Register<Material>();
    registry.Register<RenderTexture>();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
}

}  // namespace engine
