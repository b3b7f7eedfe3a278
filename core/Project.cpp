/*
 * Describes the whole project answer for the registry; its four optional fields nest records that
 * RegisterTypes enters before this one.
 */
#include "core/Project.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void Project::Reflect(engine::TypeBuilder<Project>& type) {
    type.Name("Project")
        .Field("ProjectConfig", &Project::ProjectConfig)
        .Field("AdPlacements", &Project::AdPlacements)
        .Field("AdConfigs", &Project::AdConfigs)
        .Field("CampaignsData", &Project::CampaignsData);
}

}  // namespace quillon::shared
