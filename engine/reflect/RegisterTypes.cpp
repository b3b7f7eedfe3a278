#include "engine/reflect/RegisterTypes.h"

#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RegisterUITypes.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

// Event lists may target the object itself ("component": "Object"), as designers switch
// objects on and off from buttons and triggers.
void ReflectObject(TypeBuilder<Object>& type) {
    type.Name("Object").Method("SetActive", &Object::SetActive, "active");
}

}  // namespace

void RegisterTypes(TypeRegistry& registry) {
    registry.Register<Object>(&ReflectObject);
    RegisterAudioTypes(registry);
    RegisterAnimTypes(registry);
    RegisterNavTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterUITypes(registry);
    registry.Register<VideoPlayer>();
}

}  // namespace engine
