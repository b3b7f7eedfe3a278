/*
 * Enters the shared core's types and then the seed file's into the registry it is given, with the
 * parts of a seed ahead of Seed itself.
 */
#include "backend/RegisterTypes.h"

#include "backend/seed/Seed.h"
#include "backend/seed/SeedCampaign.h"
#include "backend/seed/SeedPlatform.h"
#include "backend/seed/SeedProject.h"
#include "core/RegisterTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend {

void RegisterTypes(engine::TypeRegistry& registry) {
    quillon::shared::RegisterTypes(registry);
    registry.Register<SeedCampaign>();
    registry.Register<SeedPlatform>();
    registry.Register<SeedProject>();
    registry.Register<Seed>();
}

}  // namespace backend
