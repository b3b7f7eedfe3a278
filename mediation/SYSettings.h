#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AdConfig.h"
#include "core/AdIds.h"
#include "core/SharedEnums.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Asset.h"

namespace sdk::gameanalytics {
class Settings;
}

namespace switchyard {

ENGINE_ENUM(BannerSizes, int32_t, LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4);
ENGINE_ENUM(BannerPositions, int32_t, TOP = 1, BOTTOM = 2);
ENGINE_ENUM(MRECPositions, int32_t, TOP = 1, BOTTOM = 2, TOPLEFT = 3, TOPRIGHT = 4, BOTTOMLEFT = 5,
            BOTTOMRIGHT = 6, CENTER = 7);

struct AdMobAdUnits {
    std::string BannerId;
    std::string AppOpenId;
    std::string MrecId;
    std::string InterstitialId;
    std::string RewardedId;

    static void Reflect(engine::TypeBuilder<AdMobAdUnits>& type);
};

// The ADMOB network's application identifier and ad units for one platform.
struct AdMobIDs {
    std::string AppID;
    AdMobAdUnits AdUnits;

    AdMobIDs() = default;
    explicit AdMobIDs(std::string appID) : AppID(std::move(appID)) {}
    static void Reflect(engine::TypeBuilder<AdMobIDs>& type);
};

// The analytics service's keys for one platform.
struct GameAnalyticsIDs {
    std::string GameKey;
    std::string SecretKey;

    GameAnalyticsIDs() = default;
    GameAnalyticsIDs(std::string gameKey, std::string secretKey)
        : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}
    static void Reflect(engine::TypeBuilder<GameAnalyticsIDs>& type);
};

struct ByteBrewIDs {
    std::string GameId;
    std::string SDKKey;

    ByteBrewIDs() = default;
    ByteBrewIDs(std::string gameId, std::string sdkKey)
        : GameId(std::move(gameId)), SDKKey(std::move(sdkKey)) {}
};

// The mediation library's settings asset at "QuillonGames/Switchyard/SYSettings": per-platform
// network keys and identifiers, network priority, banner and MREC layout, timings and switches.
// The mediation core feeds it the backend's ad configurations once at start; the kit settings
// push platform, label and log switch through the shared relay. Adapters read it through the
// static getters, which select by the current platform. All changes stay in memory.
class SYSettings : public engine::Asset {
public:
    using Platforms = quillon::shared::Platforms;
    using Brands = quillon::shared::Brands;
    using Networks = quillon::shared::Networks;

    static constexpr std::string_view SY_Version = "8.8";
    static constexpr std::string_view SYSettingsAssetName = "SYSettings";
    static constexpr const char* kResourcePath = "QuillonGames/Switchyard/SYSettings";
    static constexpr std::string_view kLogPrefix = "<b><color=#65BF89FF>Switchyard:</color></b> ";

    // As received from the backend; absent until it sends them.
    std::optional<quillon::shared::AdIds> Google_IDs;
    std::optional<quillon::shared::AdIds> Amazon_IDs;
    std::optional<quillon::shared::AdIds> Apple_IDs;
    quillon::shared::AdConfig config_Google;
    quillon::shared::AdConfig config_Apple;
    quillon::shared::AdConfig config_Amazon;

    bool enablePlugin = false;
    std::string UserSignature;
    std::string BundleIdentifier;
    Brands Brand = Brands::Ardent;
    Platforms Platform = Platforms::Google;
    // [seconds] between the request to show an interstitial and its display.
    float AdDelay = 0.5f;
    // [seconds]
    float TimerValue = 5.0f;
    std::string MEDKEY_Google;
    std::string MEDKEY_Amazon;
    std::string MEDKEY_Apple;
    AdMobIDs AdmobIDs_Google;
    AdMobIDs AdmobIDs_Amazon;
    AdMobIDs AdmobIDs_Apple;
    std::string FacebookAppId;
    GameAnalyticsIDs GameAnalyticsIDs_Google;
    GameAnalyticsIDs GameAnalyticsIDs_Amazon;
    GameAnalyticsIDs GameAnalyticsIDs_Apple;
    std::vector<Networks> NetworkPriority;
    int32_t BannerSize = static_cast<int32_t>(BannerSizes::SMART);
    int32_t BannerPosition = static_cast<int32_t>(BannerPositions::TOP);
    int32_t MRECPosition = static_cast<int32_t>(MRECPositions::BOTTOMLEFT);
    bool ChildDirected = false;
    bool Logs = false;
    bool Validation = false;
    bool TestMode = false;
    bool TestSuite = false;
    // The MEDIATION network's published demo application keys, used in test mode: one for
    // Apple, one for every other platform.
    std::string DemoMediationKey_Apple;
    std::string DemoMediationKey_Other;
    // The game's account at the consent service ("p-" and 13 letters, digits or hyphens).
    std::string ConsentPublisherCode;

    // The asset of this run, loaded on first use. Null, with an error logged on every call,
    // while the content has none.
    static SYSettings* Instance();
    static void SetInstance(std::unique_ptr<SYSettings> settings);

    static void ShowError(std::string_view message);
    static void ShowWarning(std::string_view message);

    // --- per platform (Amazon shares Google's ADMOB identifiers and mediation key) -------------
    static const AdMobAdUnits* GetAdmobAdUnits();
    static std::optional<std::string> GetAdmobAppId();
    static std::optional<std::string> GetMediationKey();
    // The demo key of the current platform's kind.
    static std::string GetDemoMediationKey();
    static std::string GetConsentPublisherCode();

    // --- plain getters; defaults while the asset is missing -----------------------------------
    static std::string GetSignature();
    static Brands GetBrand();
    static Platforms GetPlatform();
    static bool GetTestMode();
    static bool GetTestSuite();
    static bool GetLogs();
    static bool GetValidation();
    static bool IsChildDirected();
    static float GetAdTimer();
    static float GetAdDelay();
    static std::vector<Networks> GetNetworkPriority();
    static int32_t GetBannerPosition();
    static int32_t GetMRECPosition();
    static int32_t GetBannerSize();

    // --- derived ------------------------------------------------------------------------------
    // The kit's ads switch; the mediation settings hold none of their own.
    static bool IsAdvertisementsEnabled();
    // The kit placement's switch; an undefined placement is logged and allowed.
    static bool IsPlacementEnabled(quillon::shared::PlacementNames placementName);
    // Position of the first MEDIATION entry of the priority, or 0.
    static int GetMediationNetworkPriorityIndex();

    // --- setters ------------------------------------------------------------------------------
    static void SetBrand(Brands brand);
    static void SetPlatform(Platforms platform);
    static void SetLogs(bool logs);
    static void SetTestMode(bool test);
    static void SetValidation(bool state);
    // Only when `platform` is the current one.
    static void SetAdTimer(float timer, Platforms platform);
    // "testing" switches logs, validation and test mode on, "production" off, other texts keep.
    static void SetBuildTimeParameters(std::string signature, Brands brand, Platforms platform,
                                       std::string_view buildStage);

    // --- server data --------------------------------------------------------------------------
    static void SetMediationDataFromServer(const std::vector<quillon::shared::AdConfig>& adConfigs);
    // The analytics client's settings object of this run, filled by SetMediationDataFromServer.
    static sdk::gameanalytics::Settings& AnalyticsSettings();

    static void Reflect(engine::TypeBuilder<SYSettings>& type);

private:
    void SetMediationIDs();
    void SetNetworkPriority();
    void SetBannerValues();
    void SetTimerValue();
    const quillon::shared::AdConfig* CurrentConfig() const;
};

}  // namespace switchyard
