#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterEnum<CameraClearFlags>("CameraClearFlags",
                                            {{"SolidColor", CameraClearFlags::SolidColor},
                                             {"Depth", CameraClearFlags::Depth},
                                             {"Nothing", CameraClearFlags::Nothing}});
    registry.RegisterEnum<LightType>(
        "LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    registry.RegisterEnum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                                           {"Cube", PrimitiveType::Cube},
                                                           {"Sphere", PrimitiveType::Sphere},
                                                           {"Capsule", PrimitiveType::Capsule},
                                                           {"Cylinder", PrimitiveType::Cylinder},
                                                           {"Plane", PrimitiveType::Plane}});
    registry.Register<Material>();
    registry.Register<RenderTexture>();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
}

}  // namespace engine
