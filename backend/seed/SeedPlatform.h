#pragma once

#include <vector>

#include "core/AdPlacement.h"
#include "core/ProjectConfig.h"
#include "core/SharedEnums.h"
#include "engine/reflect/Reflect.h"

namespace backend {

// A project's entry for one store platform in the seed: the switches and the placement list
// the project request answers for that platform.
struct SeedPlatform {
    quillon::shared::Platforms Platform = quillon::shared::Platforms::Google;
    quillon::shared::ProjectConfig ProjectConfig;
    std::vector<quillon::shared::AdPlacement> AdPlacements;

    static void Reflect(engine::TypeBuilder<SeedPlatform>& type);
};

}  // namespace backend
