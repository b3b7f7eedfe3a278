/*
 * Builds the upload settings in layers, each overriding the one before: the type's defaults, the
 * authored asset when there is one, and the environment's address.
 */
#include "sdk/gameanalytics/CollectorSettings.h"

#include <cstdlib>

#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"

namespace sdk::gameanalytics {

CollectorSettings CollectorSettings::Load() {
    CollectorSettings settings;
    if (engine::Resources* resources = engine::CurrentResources())
        if (const auto* authored = resources->Load<CollectorSettings>(kResourcePath))
            settings = *authored;
    // An unset or empty variable keeps the address found so far. Trailing slashes are then cut
    // from either source, because the uploader adds "/v2/" itself: "base//" becomes "base".
    if (const char* url = std::getenv("QUILLON_ANALYTICS_URL"); url && *url) settings.url = url;
    while (settings.url.ends_with('/')) settings.url.pop_back();
    return settings;
}

void CollectorSettings::Reflect(engine::TypeBuilder<CollectorSettings>& type) {
    type.Name("CollectorSettings")
        .Field("url", &CollectorSettings::url)
        .Field("batchSize", &CollectorSettings::batchSize)
        .Field("flushInterval", &CollectorSettings::flushInterval)
        .Field("capacity", &CollectorSettings::capacity)
        .Field("retryDelay", &CollectorSettings::retryDelay)
        .Field("maxRetryDelay", &CollectorSettings::maxRetryDelay)
        .Field("timeout", &CollectorSettings::timeout);
}

}  // namespace sdk::gameanalytics
