#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// Network identifiers for one platform. Absent (null) and empty differ: the mediation settings
// take some of them over only when present, others only when present and not empty.
struct AdIds {
    std::optional<std::string> ISKey;
    std::optional<std::string> AdmobAppId;
    std::optional<std::string> AdmobAppOpenid;
    std::optional<std::string> AdmobBannerId;
    std::optional<std::string> AdmobMrecid;
    std::optional<std::string> AdmobInterstitialid;
    std::optional<std::string> AdmobRewardedid;
    std::optional<std::string> FacebookAppId;
    std::optional<std::string> GAGameKey;
    std::optional<std::string> GASecretKey;
    std::optional<std::string> GadsmeAPIKey;
    std::optional<std::string> ByteBrewGameId;
    std::optional<std::string> ByteBrewSDKKey;
    std::optional<std::string> AppLovinSDKKey;
    std::optional<std::string> AppLovinAppOpenid;
    std::optional<std::string> AppLovinBannerId;
    std::optional<std::string> AppLovinMrecid;
    std::optional<std::string> AppLovinInterstitialid;
    std::optional<std::string> AppLovinRewardedid;

    static void Reflect(engine::TypeBuilder<AdIds>& type);
};

}  // namespace quillon::shared
