/*
 * Works out the three backend addresses on first use and hands out references to the cached
 * strings. Every accessor goes through Resolve, which loads the settings asset if there are
 * resources to load from and runs Pick once per address. Once resolved is set, later changes to
 * the asset or the environment are not picked up in that runtime.
 */
#include "core/SharedConstants.h"

#include <cstdlib>

#include "core/EndpointSettings.h"
#include "core/RuntimeLocal.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace quillon::shared {
namespace {

struct Endpoints {
    bool resolved = false;
    std::string core, api, skAdNetworkIds;
};

bool IsHttpAddress(std::string_view value) {
    return value.starts_with("http://") || value.starts_with("https://");
}

// The first usable of: environment variable, settings field, default. A value that is not an
// http(s) address is reported and skipped, so a typo cannot send requests somewhere odd.
struct Source {
    const char* variable;
    const char* fieldName;
    // A pointer to member, so that one Pick can read whichever field the address uses.
    std::string EndpointSettings::*field;
    std::string_view fallback;
};

std::string Pick(const Source& source, const EndpointSettings* settings, bool trimSlash) {
    const auto& [variable, fieldName, field, fallback] = source;
    // Candidates are tried from weakest to strongest, each good one replacing the last. The errors
    // therefore name the address in force at that point, which a good environment variable may
    // still replace.
    std::string chosen(fallback);
    if (settings && !(settings->*field).empty()) {
        if (IsHttpAddress(settings->*field))
            chosen = settings->*field;
        else
            engine::Log::Error("{} › {}: '{}' is not an http(s) address; using {}",
                               EndpointSettings::kResourcePath, fieldName, settings->*field,
                               chosen);
    }
    // A variable that is set but empty counts as unset and is not reported.
    if (const char* value = std::getenv(variable); value && *value) {
        if (IsHttpAddress(value))
            chosen = value;
        else
            engine::Log::Error("{}: '{}' is not an http(s) address; using {}", variable, value,
                               chosen);
    }
    while (trimSlash && chosen.ends_with('/')) chosen.pop_back();
    return chosen;
}

const Endpoints& Resolve() {
    Endpoints& endpoints = RuntimeLocal<Endpoints>::Get();
    if (endpoints.resolved) return endpoints;
    // Stays null when there are no resources; Pick then goes by the environment and the default
    // alone.
    const EndpointSettings* settings = nullptr;
    if (engine::Resources* resources = engine::CurrentResources())
        settings = resources->Load<EndpointSettings>(EndpointSettings::kResourcePath);
    endpoints.core = Pick({"QUILLON_CORE_URL", "CORE_URL", &EndpointSettings::CORE_URL,
                           SharedConstants::kDefaultCoreUrl},
                          settings, true);
    endpoints.api = Pick(
        {"QUILLON_API_URL", "API_URL", &EndpointSettings::API_URL, SharedConstants::kDefaultApiUrl},
        settings, true);
    // This is a complete address and not a base to append paths to, so a trailing '/' is kept as
    // given.
    endpoints.skAdNetworkIds =
        Pick({"QUILLON_SKADNETWORK_IDS_URL", "GET_SKADNETWORK_IDS",
              &EndpointSettings::GET_SKADNETWORK_IDS, SharedConstants::kDefaultSkAdNetworkIdsUrl},
             settings, false);
    endpoints.resolved = true;
    return endpoints;
}

}  // namespace

const std::string& SharedConstants::CORE_URL() {
    return Resolve().core;
}
const std::string& SharedConstants::API_URL() {
    return Resolve().api;
}
const std::string& SharedConstants::GET_SKADNETWORK_IDS() {
    return Resolve().skAdNetworkIds;
}

}  // namespace quillon::shared
