#pragma once

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/resources/Asset.h"

namespace quillon::shared {

// The deployment's backend addresses, a settings asset of the content at
// "QuillonGames/Shared/EndpointSettings". SharedConstants reads it once per run; the environment
// variables QUILLON_CORE_URL, QUILLON_API_URL and QUILLON_SKADNETWORK_IDS_URL override it.
class EndpointSettings : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "QuillonGames/Shared/EndpointSettings";

    std::string CORE_URL;
    std::string API_URL;
    std::string GET_SKADNETWORK_IDS;

    static void Reflect(engine::TypeBuilder<EndpointSettings>& type);
};

}  // namespace quillon::shared
