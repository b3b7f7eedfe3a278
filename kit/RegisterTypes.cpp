#include "kit/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "kit/settings/AdPlacements.h"
#include "kit/settings/ProjectData.h"
#include "kit/settings/ProjectInfo.h"
#include "kit/settings/SettingsEnums.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {

void RegisterTypes(engine::TypeRegistry& registry) {
    using quillon::shared::RegisterEnum;
    RegisterEnum<CampaignType>(registry);
    RegisterEnum<Stage>(registry);
    RegisterEnum<BuildLocations>(registry);
    RegisterEnum<BuildTypes>(registry);
    registry.Register<ProjectInfo>();
    registry.Register<AdPlacements>();
    registry.Register<ProjectData>();
    registry.Register<TSLSettings>();
}

}  // namespace tessel
