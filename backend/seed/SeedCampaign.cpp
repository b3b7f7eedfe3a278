/*
 * Describes a seed campaign to the reflection layer, pairing field names with members so that
 * reading a seed can fill it.
 */
#include "backend/seed/SeedCampaign.h"

#include "engine/reflect/TypeBuilder.h"

namespace backend {

void SeedCampaign::Reflect(engine::TypeBuilder<SeedCampaign>& type) {
    type.Name("SeedCampaign")
        .Field("ProjectId", &SeedCampaign::ProjectId)
        .Field("ProjectName", &SeedCampaign::ProjectName)
        .Field("DownloadURL", &SeedCampaign::DownloadURL)
        .Field("Video", &SeedCampaign::Video);
}

}  // namespace backend
