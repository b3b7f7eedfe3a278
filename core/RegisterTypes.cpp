#include "core/RegisterTypes.h"

#include "core/EndpointSettings.h"
#include "core/SharedEnums.h"
#include "core/SharedUtils.h"
#include "engine/reflect/TypeRegistry.h"

namespace quillon::shared {

void RegisterTypes(engine::TypeRegistry& registry) {
    RegisterEnum<Platforms>(registry);
    RegisterEnum<Orientation>(registry);
    RegisterEnum<Brands>(registry);
    RegisterEnum<ProjectCategory>(registry);
    RegisterEnum<PlacementNames>(registry);
    RegisterEnum<Networks>(registry);
    RegisterEnum<SharedUtils::SyncTypes>(registry);
    registry.Register<EndpointSettings>();
}

}  // namespace quillon::shared
