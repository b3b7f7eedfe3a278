/*
 * Describes the project's switches for the registry: five booleans and one whole number.
 * CampaignTypeToRunInProject is bound as a plain int32_t, not an enumeration, so its type does not
 * limit it to named values.
 */
#include "core/ProjectConfig.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void ProjectConfig::Reflect(engine::TypeBuilder<ProjectConfig>& type) {
    type.Name("ProjectConfig")
        .Field("IsTestAdsEnabled", &ProjectConfig::IsTestAdsEnabled)
        .Field("IsShowAdsEnabled", &ProjectConfig::IsShowAdsEnabled)
        .Field("IsShowCrossPromoEnabled", &ProjectConfig::IsShowCrossPromoEnabled)
        .Field("IsLogsEnabled", &ProjectConfig::IsLogsEnabled)
        .Field("IsUniversalCampaignPoolActive", &ProjectConfig::IsUniversalCampaignPoolActive)
        .Field("CampaignTypeToRunInProject", &ProjectConfig::CampaignTypeToRunInProject);
}

}  // namespace quillon::shared
