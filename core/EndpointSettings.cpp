/*
 * Describes the three address strings of the settings asset, the one type in RegisterTypes that
 * derives from engine::Asset.
 */
#include "core/EndpointSettings.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void EndpointSettings::Reflect(engine::TypeBuilder<EndpointSettings>& type) {
    type.Name("EndpointSettings")
        .Field("CORE_URL", &EndpointSettings::CORE_URL)
        .Field("API_URL", &EndpointSettings::API_URL)
        .Field("GET_SKADNETWORK_IDS", &EndpointSettings::GET_SKADNETWORK_IDS);
}

}  // namespace quillon::shared
