/*
 * Enters the shared core's enumerations, settings asset and JSON records in one registry.
 * JsonHelper looks records up there at run time, so a record type left out here still compiles,
 * but WriteRecord then logs an error and returns null.
 */
#include "core/RegisterTypes.h"

#include "core/AdComplete.h"
#include "core/AdConfig.h"
#include "core/AdConfigsData.h"
#include "core/AdIds.h"
#include "core/AdPlacement.h"
#include "core/CampaignData.h"
#include "core/ConfigData.h"
#include "core/EndpointSettings.h"
#include "core/ErrorResponse.h"
#include "core/MessageResponse.h"
#include "core/Project.h"
#include "core/ProjectComplete.h"
#include "core/ProjectConfig.h"
#include "core/ProjectMeta.h"
#include "core/SharedEnums.h"
#include "core/SharedUtils.h"
#include "engine/reflect/TypeRegistry.h"

namespace quillon::shared {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<Platforms>();
    registry.RegisterEnum<Orientation>();
    registry.RegisterEnum<Brands>();
    registry.RegisterEnum<ProjectCategory>();
    registry.RegisterEnum<PlacementNames>();
    registry.RegisterEnum<Networks>();
    registry.RegisterEnum<SharedUtils::SyncTypes>();
    registry.Register<EndpointSettings>();
    // Backend answers and the editor-side meta file.
    registry.Register<AdIds>();
    registry.Register<ConfigData>();
    // Nested records are entered before the ones that contain them: AdIds and ConfigData before
    // AdConfig, AdConfig before AdConfigsData and Project, ProjectComplete and AdComplete before
    // ProjectMeta.
    registry.Register<AdConfig>();
    registry.Register<AdConfigsData>();
    registry.Register<AdPlacement>();
    registry.Register<CampaignData>();
    registry.Register<ProjectConfig>();
    registry.Register<Project>();
    registry.Register<ErrorResponse>();
    registry.Register<MessageResponse>();
    registry.Register<ProjectComplete>();
    registry.Register<AdComplete>();
    registry.Register<ProjectMeta>();
}

}  // namespace quillon::shared
