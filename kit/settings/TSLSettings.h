#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SharedEnums.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/resources/Asset.h"
#include "engine/resources/AssetRef.h"
#include "kit/settings/AdPlacements.h"
#include "kit/settings/ProjectInfo.h"
#include "kit/settings/SettingsEnums.h"

namespace tessel {

// The kit's settings asset at "QuillonGames/Tessel/TSLSettings": which project this build is,
// per-platform store descriptions, the ad switches and placements, scene-fade and time-scale
// values, and the counts of levels, characters and weapons. Read through the static getters;
// the backend's project record overrides the four switches and the placements in memory, and
// nothing is ever written back.
class TSLSettings : public engine::Asset {
public:
    using Platforms = quillon::shared::Platforms;
    using Brands = quillon::shared::Brands;
    using PlacementNames = quillon::shared::PlacementNames;

    static constexpr const char* kResourcePath = "QuillonGames/Tessel/TSLSettings";
    // Label of a platform outside the four.
    static constexpr Brands kUnknownPlatformBrand = Brands::Dunmore;

    // Sent as the "signature" header of backend calls.
    std::string UserSignature;
    std::string GitURL;
    // -1: no project assigned, which suppresses backend calls.
    int32_t ProjectID = 0;
    Platforms Platform = Platforms::Google;
    quillon::shared::Orientation ProjectOrientation = quillon::shared::Orientation::Landscape;
    ProjectInfo ProjectData_Google;
    ProjectInfo ProjectData_Apple;
    ProjectInfo ProjectData_Amazon;
    ProjectInfo ProjectData_UDP;
    std::string AppleID;
    engine::AssetRef<engine::Texture> Icon;
    std::string IconPath;
    bool EnableAdvertisements = false;
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;
    bool EnableLogs = false;
    std::string RateUs_Google = "Not Fetched";
    std::string RateUs_Amazon = "Not Fetched";
    std::string RateUs_Apple = "Not Fetched";
    std::string MoreGames_Google = "Not Fetched";
    std::string MoreGames_Amazon = "Not Fetched";
    std::string MoreGames_Apple = "Not Fetched";
    engine::AssetRef<engine::Asset> SpotlightVideo;
    std::string SpotlightVideoPath;
    bool FadeTransition = true;
    float FadeSpeed = 0.5f;
    float DefaultTimeScale = 1.0f;
    // Not 0, so that real-time-looking effects still creep along behind menus.
    float PauseTimeScale = 0.01f;
    bool LockLevels = true;
    int32_t PlayableLevels = 10;
    bool LockPlayers = true;
    int32_t TotalPlayers = 3;
    bool LockWeapons = true;
    int32_t TotalWeapons = 3;
    std::vector<AdPlacements> AdPlacement;
    std::string ProjectName;
    std::string BuildPath;
    Stage ProjectStage = Stage::TESTING;
    BuildLocations BuildLocation = BuildLocations::REMOTE;
    bool FreshCheckout = true;
    BuildTypes BuildType = BuildTypes::AppBundle;

    // The asset of this run: loaded on first use, or a default one when the content has none
    // (or holds something else there).
    static TSLSettings& Instance();

    // --- per platform -------------------------------------------------------------------------
    static ProjectInfo GetProjectInfo() { return GetProjectInfoExplicit(Instance().Platform); }
    static ProjectInfo GetProjectInfoExplicit(Platforms platform);
    static Brands GetBrand() { return GetBrandExplicit(Instance().Platform); }
    static Brands GetBrandExplicit(Platforms platform);
    // Empty for a platform without a store address.
    static std::optional<std::string> GetRateUsURL();
    static std::optional<std::string> GetMoreGamesURL();
    // "<Version>_<BuildCode>" of that platform.
    static std::string GetProjectVersionAndBundle(Platforms platform);

    // --- plain getters and the two count setters ----------------------------------------------
    static int32_t GetProjectID() { return Instance().ProjectID; }
    static Platforms GetPlatform() { return Instance().Platform; }
    static const std::string& GetSignature() { return Instance().UserSignature; }
    static Stage GetProjectStage() { return Instance().ProjectStage; }
    static bool IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
    static bool IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
    static bool EnableFadeTransition() { return Instance().FadeTransition; }
    static float GetFadeSpeed() { return Instance().FadeSpeed; }
    static float GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
    static float GetPauseTimeScale() { return Instance().PauseTimeScale; }
    static int32_t GetPlayableLevels() { return Instance().PlayableLevels; }
    static bool GetLockLevels() { return Instance().LockLevels; }
    static int32_t GetTotalPlayers() { return Instance().TotalPlayers; }
    static bool GetLockPlayers() { return Instance().LockPlayers; }
    static int32_t GetTotalWeapons() { return Instance().TotalWeapons; }
    static bool GetLockWeapons() { return Instance().LockWeapons; }
    static void SetTotalPlayers(int32_t PlayersCount) { Instance().TotalPlayers = PlayersCount; }
    static void SetTotalWeapons(int32_t PlayersCount) { Instance().TotalWeapons = PlayersCount; }

    // --- placements ---------------------------------------------------------------------------
    // The first entry with that name; null when there is none.
    static const AdPlacements* GetPlacementByName(PlacementNames placementName);
    static void OverridePlacements(std::vector<AdPlacements> placements);

    // --- overrides and the shared state -------------------------------------------------------
    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                        bool enableCrosspromo, bool enableLogs);
    // Copies project number, signature, switches, label, orientation, platform (UDP as Google)
    // and category into SharedUtils, then platform (as authored), logs and label to the
    // mediation settings.
    static void OverrideSharedData();

    // --- resources ----------------------------------------------------------------------------
    // The texture "QuillonGames/BrandLogo/<label in lower case>"; null when there is none.
    static engine::Texture* GetBrandLogo();
    static void ResetAdvertisementsData();

    // --- editor side --------------------------------------------------------------------------
    void CopyGoogleSettingstoOthers();
    void ResetAllSettings();
    // Checks the current platform's description before a build: (true, "") or (false, the
    // first failure).
    static std::pair<bool, std::string> BuildPrechecks();

    static void Reflect(engine::TypeBuilder<TSLSettings>& type);

private:
    ProjectInfo* MutableInfo(Platforms platform);
};

}  // namespace tessel
