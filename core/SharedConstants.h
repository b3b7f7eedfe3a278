#pragma once

#include <string>
#include <string_view>

namespace quillon::shared {

// Fixed texts of the shared core: build symbols and the backend's endpoint paths. The three
// addresses belong to the deployment: they come from the EndpointSettings asset or the
// environment, read on first use in a run, and default to the reference backend on loopback.
struct SharedConstants {
    static constexpr std::string_view TSL_SYMBOL = "TESSEL";
    static constexpr std::string_view SY_SYMBOL = "SWITCHYARD";
    static constexpr std::string_view AUTH_USER = "/auth/validate/signature";
    static constexpr std::string_view GET_PROJECT = "/tsl/project";
    static constexpr std::string_view SYNC_PROJECT = "/tsl/project/sync";
    static constexpr std::string_view SYNC_PROJECT_PLACEMENTS = "/tsl/project/placements/sync";
    static constexpr std::string_view SYNC_PROJECT_FILE = "/tsl/file/upload";
    static constexpr std::string_view ADD_REVIEW = "/review/add";
    static constexpr std::string_view GET_ADS_CONFIG = "/sy/configs";

    static constexpr std::string_view kDefaultCoreUrl = "http://127.0.0.1:8080";
    static constexpr std::string_view kDefaultApiUrl = "http://127.0.0.1:8080";
    static constexpr std::string_view kDefaultSkAdNetworkIdsUrl =
        "http://127.0.0.1:8080/skadnetwork/ids.txt";

    // Base address of the project request and the review submission, without a trailing '/'.
    static const std::string& CORE_URL();
    // Base address of the editor-side tooling's backend.
    static const std::string& API_URL();
    // Full address of the iOS build step's list of ad-network identifiers.
    static const std::string& GET_SKADNETWORK_IDS();
};

}  // namespace quillon::shared
