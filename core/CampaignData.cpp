/*
 * Describes a campaign for the registry. No field is optional, so in a fresh record a missing
 * ProjectId reads the same as 0.
 */
#include "core/CampaignData.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void CampaignData::Reflect(engine::TypeBuilder<CampaignData>& type) {
    type.Name("CampaignData")
        .Field("ProjectId", &CampaignData::ProjectId)
        .Field("ProjectName", &CampaignData::ProjectName)
        .Field("DownloadURL", &CampaignData::DownloadURL)
        .Field("VideoURL", &CampaignData::VideoURL);
}

}  // namespace quillon::shared
