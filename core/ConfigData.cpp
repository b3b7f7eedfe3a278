/*
 * Describes one platform's ad layout and timing for the registry. NetworkPriority is bound as
 * plain text, so the array inside it is not parsed here.
 */
#include "core/ConfigData.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void ConfigData::Reflect(engine::TypeBuilder<ConfigData>& type) {
    type.Name("ConfigData")
        .Field("AdTimer", &ConfigData::AdTimer)
        .Field("NetworkPriority", &ConfigData::NetworkPriority)
        .Field("BannerSize", &ConfigData::BannerSize)
        .Field("BannerPosition", &ConfigData::BannerPosition)
        .Field("MRECPosition", &ConfigData::MRECPosition);
}

}  // namespace quillon::shared
