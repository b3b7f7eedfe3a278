/*
 * Describes a seed project to the reflection layer. Its platforms and campaigns are records with a
 * Reflect of their own, so one read fills the nested lists too.
 */
#include "backend/seed/SeedProject.h"

#include "engine/reflect/TypeBuilder.h"

namespace backend {

void SeedProject::Reflect(engine::TypeBuilder<SeedProject>& type) {
    type.Name("SeedProject")
        .Field("ProjectId", &SeedProject::ProjectId)
        .Field("ProjectName", &SeedProject::ProjectName)
        .Field("Signature", &SeedProject::Signature)
        .Field("Platforms", &SeedProject::Platforms)
        .Field("AdConfigs", &SeedProject::AdConfigs)
        .Field("Campaigns", &SeedProject::Campaigns);
}

}  // namespace backend
