/*
 * Serves the kit settings from one cached object, which Instance() loads or builds on first use
 * and the static methods go through. Per-platform lookups rest on MutableInfo, which picks one of
 * the four descriptions. Values reach the shared code in two ways. OverrideSharedData copies a set
 * of them, so it has to run again after a change to any of these. The advertisement and
 * cross-promotion switches and the placements are instead read on demand, through the queries that
 * Instance() registers.
 */
#include "kit/settings/TSLSettings.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/RuntimeLocal.h"
#include "core/SettingsRelay.h"
#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"

namespace tessel {
namespace {

using quillon::shared::NameOf;
using quillon::shared::SharedUtils;

// What Instance() has settled on. `asset` doesn't own its target: it points either to the loaded
// asset or to the object that `fallback` owns, so `fallback` has to live as long as `asset` is in
// use.
struct Cache {
    TSLSettings* asset = nullptr;
    std::unique_ptr<TSLSettings> fallback;
};

}  // namespace

TSLSettings& TSLSettings::Instance() {
    Cache& cache = quillon::shared::RuntimeLocal<Cache>::Get();
    if (cache.asset) return *cache.asset;
    if (engine::Resources* resources = engine::CurrentResources())
        // Not Load<T>: another asset at this path quietly means the defaults, with no warning.
        cache.asset = dynamic_cast<TSLSettings*>(resources->LoadAsset(kResourcePath));
    // The default object is cached like a loaded one, so later calls don't try the load again.
    // This also holds when CurrentResources() was null on the first call: the defaults then stay
    // in use.
    if (!cache.asset) {
        cache.fallback = std::make_unique<TSLSettings>();
        cache.asset = cache.fallback.get();
    }
    // Registered after cache.asset is set, because the queries themselves go through Instance()
    // and must find the cache filled. The early return above keeps this to one registration per
    // cache.
    quillon::shared::SettingsRelay::SetKitQueries(
        {[] { return IsAdvertisementsEnabled(); },
         [](PlacementNames name) -> std::optional<bool> {
             // Keeps "not listed" apart from "switched off": a missing entry gives nullopt, an
             // entry with Use == false gives an optional holding false.
             const AdPlacements* placement = GetPlacementByName(name);
             return placement ? std::optional<bool>(placement->Use) : std::nullopt;
         },
         [] { return IsCrossPromoEnabled(); }});
    return *cache.asset;
}

// The result points into this object, so writes through it change the settings. Null for a value
// outside the four platforms, which callers taking a platform from elsewhere have to check.
ProjectInfo* TSLSettings::MutableInfo(Platforms platform) {
    switch (platform) {
        case Platforms::Google:
            return &ProjectData_Google;
        case Platforms::Apple:
            return &ProjectData_Apple;
        case Platforms::Amazon:
            return &ProjectData_Amazon;
        case Platforms::UDP:
            return &ProjectData_UDP;
    }
    return nullptr;
}

// Returns a copy, so changing the result leaves the settings alone. An unknown platform gets a
// default ProjectInfo, with empty strings and build code 0.
ProjectInfo TSLSettings::GetProjectInfoExplicit(Platforms platform) {
    const ProjectInfo* info = Instance().MutableInfo(platform);
    return info ? *info : ProjectInfo();
}

// Doesn't go through GetProjectInfoExplicit, whose default description would give Ardent for an
// unknown platform instead of kUnknownPlatformBrand.
TSLSettings::Brands TSLSettings::GetBrandExplicit(Platforms platform) {
    const ProjectInfo* info = Instance().MutableInfo(platform);
    return info ? info->Brand : kUnknownPlatformBrand;
}

// A value in the result need not be an address: until the field is filled in, its default text
// "Not Fetched" is returned as it stands.
std::optional<std::string> TSLSettings::GetRateUsURL() {
    const TSLSettings& settings = Instance();
    switch (settings.Platform) {
        case Platforms::Google:
            return settings.RateUs_Google;
        case Platforms::Apple:
            return settings.RateUs_Apple;
        case Platforms::Amazon:
            return settings.RateUs_Amazon;
        case Platforms::UDP:
            return "UPD RateUs";
    }
    return std::nullopt;
}

// UDP has no field of its own here and takes the default branch, so it gives nullopt.
std::optional<std::string> TSLSettings::GetMoreGamesURL() {
    const TSLSettings& settings = Instance();
    switch (settings.Platform) {
        case Platforms::Google:
            return settings.MoreGames_Google;
        case Platforms::Apple:
            return settings.MoreGames_Apple;
        case Platforms::Amazon:
            return settings.MoreGames_Amazon;
        default:
            return std::nullopt;
    }
}

// Version "1.2" with build code 7 gives "1.2_7"; an unknown platform gives "_0", from the default
// description.
std::string TSLSettings::GetProjectVersionAndBundle(Platforms platform) {
    ProjectInfo info = GetProjectInfoExplicit(platform);
    return info.Version + "_" + std::to_string(info.BuildCode);
}

// The pointer leads into the AdPlacement vector. OverridePlacements replaces that vector, so look
// the entry up again instead of keeping the pointer.
const AdPlacements* TSLSettings::GetPlacementByName(PlacementNames placementName) {
    const std::vector<AdPlacements>& placements = Instance().AdPlacement;
    auto found = std::find_if(placements.begin(), placements.end(), [&](const AdPlacements& entry) {
        return entry.PlacementName == placementName;
    });
    return found == placements.end() ? nullptr : &*found;
}

// Replaces the whole list and doesn't merge: an authored placement missing from the new list is
// gone for the rest of the run. No push is needed, as the registered query reads the list on each
// call.
void TSLSettings::OverridePlacements(std::vector<AdPlacements> placements) {
    Instance().AdPlacement = std::move(placements);
}

// The four switches share one type, so the compiler won't notice swapped arguments; keep the order
// test ads, advertisements, cross-promotion, logs.
void TSLSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                          bool enableCrosspromo, bool enableLogs) {
    TSLSettings& settings = Instance();
    settings.EnableTestAds = enableTestAds;
    settings.EnableAdvertisements = enableAdvertismenets;
    settings.EnableCrossPromo = enableCrosspromo;
    settings.EnableLogs = enableLogs;
    // The logs and test-ads switches are held as copies in the shared state, which would keep the
    // old values without this call.
    OverrideSharedData();
}

void TSLSettings::OverrideSharedData() {
    const TSLSettings& settings = Instance();
    ProjectInfo info = GetProjectInfo();
    SharedUtils::SharedState& shared = SharedUtils::State();
    shared.ProjectID = settings.ProjectID;
    shared.Signature = settings.UserSignature;
    shared.EnableLogs = settings.EnableLogs;
    shared.TestAds = settings.EnableTestAds;
    shared.Brand = info.Brand;
    shared.GameOrientation = settings.ProjectOrientation;
    shared.Platform = settings.Platform == Platforms::UDP ? Platforms::Google : settings.Platform;
    shared.Category = info.Category;
    quillon::shared::SettingsRelay::Push({settings.Platform, settings.EnableLogs, info.Brand});
}

engine::Texture* TSLSettings::GetBrandLogo() {
    engine::Resources* resources = engine::CurrentResources();
    if (!resources) return nullptr;
    std::string label = NameOf(GetBrand());
    // Goes through unsigned char because std::tolower is undefined for negative values other than
    // EOF. A label "Ardent" ends up as the path "QuillonGames/BrandLogo/ardent".
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return resources->Load<engine::Texture>("QuillonGames/BrandLogo/" + label);
}

// Drops the two asset references only; IconPath and SpotlightVideoPath keep their text.
void TSLSettings::ResetAdvertisementsData() {
    Instance().Icon = {};
    Instance().SpotlightVideo = {};
}

// Works on the object it is called on, not on Instance(). The four-argument constructor carries no
// version or build code, so the target's own are reset to empty and 0, and BuildPrechecks fails
// for that platform until they are entered again.
void TSLSettings::CopyGoogleSettingstoOthers() {
    if (Platform == Platforms::Google) return;
    ProjectInfo* target = MutableInfo(Platform);
    if (!target) return;
    const ProjectInfo& google = ProjectData_Google;
    *target =
        ProjectInfo(google.ProjectName, google.Brand, google.Category, google.BundleIdentifier);
}

void TSLSettings::ResetAllSettings() {
    // Only the four known platforms are listed, so MutableInfo can't return null here and the
    // result is dereferenced unchecked. Project id, switches and placements are left as they are.
    for (Platforms platform :
         {Platforms::Google, Platforms::Apple, Platforms::Amazon, Platforms::UDP})
        *MutableInfo(platform) =
            ProjectInfo("", Brands::Ardent, quillon::shared::ProjectCategory::Action, "");
    AppleID.clear();
}

// Checks run in a fixed order and stop at the first failure, so fixing one problem may reveal the
// next. The project id, apple id and placement checks apply to PRODUCTION only: a TESTING build
// with a name, version "1.0" and build code 3 passes without them.
std::pair<bool, std::string> TSLSettings::BuildPrechecks() {
    const TSLSettings& settings = Instance();
    bool production = settings.ProjectStage == Stage::PRODUCTION;
    ProjectInfo info = GetProjectInfo();
    std::string platform = NameOf(settings.Platform);
    if (production && settings.ProjectID == -1)
        return {false,
                "There is no Id associated with this project. You must create this project "
                "first from TSL Settings."};
    if (info.ProjectName.empty())
        return {false, "Project name is empty. You must enter project name for " + platform +
                           " in TSL Settings."};
    if (info.Version.empty())
        return {false, "Project version is empty. You must enter project version for " + platform +
                           " in TSL Settings."};
    if (info.BuildCode == 0)
        return {false, "Project build code is 0. You must enter a valid build code for " +
                           platform + " in TSL Settings."};
    if (production && settings.AppleID.empty())
        return {false,
                "Project apple id is empty. You must enter a valid apple id in TSL Settings."};
    if (production && settings.AdPlacement.empty())
        return {false,
                "There are no Ad Placements defined. Please create ad placements first in "
                "TSL Settings."};
    return {true, ""};
}

// Nested ProjectInfo and AdPlacements values have their own Reflect, so only the members holding
// them are named here.
void TSLSettings::Reflect(engine::TypeBuilder<TSLSettings>& type) {
    type.Name("TSLSettings")
        .Field("UserSignature", &TSLSettings::UserSignature)
        .Field("GitURL", &TSLSettings::GitURL)
        .Field("ProjectID", &TSLSettings::ProjectID)
        .Field("Platform", &TSLSettings::Platform)
        .Field("ProjectOrientation", &TSLSettings::ProjectOrientation)
        .Field("ProjectData_Google", &TSLSettings::ProjectData_Google)
        .Field("ProjectData_Apple", &TSLSettings::ProjectData_Apple)
        .Field("ProjectData_Amazon", &TSLSettings::ProjectData_Amazon)
        .Field("ProjectData_UDP", &TSLSettings::ProjectData_UDP)
        .Field("AppleID", &TSLSettings::AppleID)
        .Field("Icon", &TSLSettings::Icon)
        .Field("IconPath", &TSLSettings::IconPath)
        .Field("EnableAdvertisements", &TSLSettings::EnableAdvertisements)
        .Field("EnableTestAds", &TSLSettings::EnableTestAds)
        .Field("EnableCrossPromo", &TSLSettings::EnableCrossPromo)
        .Field("EnableLogs", &TSLSettings::EnableLogs)
        .Field("RateUs_Google", &TSLSettings::RateUs_Google)
        .Field("RateUs_Amazon", &TSLSettings::RateUs_Amazon)
        .Field("RateUs_Apple", &TSLSettings::RateUs_Apple)
        .Field("MoreGames_Google", &TSLSettings::MoreGames_Google)
        .Field("MoreGames_Amazon", &TSLSettings::MoreGames_Amazon)
        .Field("MoreGames_Apple", &TSLSettings::MoreGames_Apple)
        .Field("SpotlightVideo", &TSLSettings::SpotlightVideo)
        .Field("SpotlightVideoPath", &TSLSettings::SpotlightVideoPath)
        .Field("FadeTransition", &TSLSettings::FadeTransition)
        .Field("FadeSpeed", &TSLSettings::FadeSpeed)
        .Field("DefaultTimeScale", &TSLSettings::DefaultTimeScale)
        .Field("PauseTimeScale", &TSLSettings::PauseTimeScale)
        .Field("LockLevels", &TSLSettings::LockLevels)
        .Field("PlayableLevels", &TSLSettings::PlayableLevels)
        .Field("LockPlayers", &TSLSettings::LockPlayers)
        .Field("TotalPlayers", &TSLSettings::TotalPlayers)
        .Field("LockWeapons", &TSLSettings::LockWeapons)
        .Field("TotalWeapons", &TSLSettings::TotalWeapons)
        .Field("AdPlacement", &TSLSettings::AdPlacement)
        .Field("ProjectName", &TSLSettings::ProjectName)
        .Field("BuildPath", &TSLSettings::BuildPath)
        .Field("ProjectStage", &TSLSettings::ProjectStage)
        .Field("BuildLocation", &TSLSettings::BuildLocation)
        .Field("FreshCheckout", &TSLSettings::FreshCheckout)
        .Field("BuildType", &TSLSettings::BuildType);
}

}  // namespace tessel
