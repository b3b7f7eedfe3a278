/*
 * Describes a platform entry of the seed to the reflection layer, including its nested config and
 * placement list.
 */
#include "backend/seed/SeedPlatform.h"

#include "engine/reflect/TypeBuilder.h"

namespace backend {

void SeedPlatform::Reflect(engine::TypeBuilder<SeedPlatform>& type) {
    type.Name("SeedPlatform")
        .Field("Platform", &SeedPlatform::Platform)
        .Field("ProjectConfig", &SeedPlatform::ProjectConfig)
        .Field("AdPlacements", &SeedPlatform::AdPlacements);
}

}  // namespace backend
