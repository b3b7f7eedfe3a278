/*
 * Describes AdConfig for the registry; two of its fields are optional nested records, ConfigData
 * and AdIds, which have descriptions of their own.
 */
#include "core/AdConfig.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void AdConfig::Reflect(engine::TypeBuilder<AdConfig>& type) {
    type.Name("AdConfig")
        .Field("Platform", &AdConfig::Platform)
        .Field("ConfigData", &AdConfig::ConfigData)
        .Field("AdIds", &AdConfig::AdIds);
}

}  // namespace quillon::shared
