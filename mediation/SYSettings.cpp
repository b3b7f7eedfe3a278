/*
 * Holds the mediation settings of a run and merges three sources into them: the authored asset,
 * the values the kit pushes through SettingsRelay, and the configuration sent by the server.
 * Instance() loads the asset once and Adopt subscribes it to the kit's pushes. Getters read
 * through Current(), which falls back to defaults, while setters do nothing without an instance.
 * Server data enters at SetMediationDataFromServer, which stores it per platform and then has
 * SetMediationIDs copy it into the fields that the getters and the analytics SDK use.
 */
#include "mediation/SYSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/RuntimeLocal.h"
#include "core/SettingsRelay.h"
#include "core/SharedUtils.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/signal/Signal.h"
#include "sdk/gameanalytics/Settings.h"

namespace switchyard {
namespace {

using quillon::shared::AdConfig;
using quillon::shared::AdIds;
using quillon::shared::SettingsRelay;
using quillon::shared::SharedUtils;

// State of the current run. Members are destroyed in reverse order, so relay disconnects before
// owned frees the settings that its handler points to.
struct Cache {
    // Does not own: it points either at a loaded resource or at the object in owned.
    SYSettings* asset = nullptr;
    std::unique_ptr<SYSettings> owned;
    engine::ScopedConnection relay;
};

Cache& CurrentCache() {
    return quillon::shared::RuntimeLocal<Cache>::Get();
}

// These three fields belong to the kit: a value set through SetPlatform, SetLogs or SetBrand lasts
// until the next push.
void Apply(SYSettings& settings, const SettingsRelay::Summary& summary) {
    settings.Platform = summary.platform;
    settings.Logs = summary.logs;
    settings.Brand = summary.brand;
}

// Takes `settings` as this run's instance: it catches up with the kit's last push and follows
// every later one.
void Adopt(Cache& cache, SYSettings* settings) {
    cache.asset = settings;
    // Drops the old subscription first, because its handler holds a raw pointer to the previous
    // settings.
    cache.relay = {};
    if (!settings) return;
    // A push made before the settings were loaded would be missed by the subscription alone.
    if (auto last = SettingsRelay::Last()) Apply(*settings, *last);
    cache.relay = engine::Connect(SettingsRelay::Pushed(),
                                  [settings](const auto& summary) { Apply(*settings, summary); });
}

// The settings of the run, or a default record standing in while the asset is missing.
const SYSettings& Current() {
    // Shared and const, so a caller cannot change the defaults for others.
    static const SYSettings defaults;
    const SYSettings* settings = SYSettings::Instance();
    return settings ? *settings : defaults;
}

// Cuts white space at both ends and keeps it inside: "  a b " gives "a b". For a blank text the
// first search stops at the end and the second at the beginning, so begin < end fails and the
// result is empty.
std::string Trim(const std::string& text) {
    // Taking unsigned char matters: std::isspace is undefined for negative values, which plain
    // char can hold for non-ASCII bytes.
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

bool Present(const std::optional<std::string>& value) {
    return SharedUtils::IsStringValid(value);
}

// A JSON array of Networks given as numbers or names; empty on anything else.
std::optional<std::vector<quillon::shared::Networks>> ParsePriority(const std::string& text) {
    // The false turns exceptions off; malformed text comes back as a discarded value instead.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) return std::nullopt;
    std::vector<quillon::shared::Networks> order;
    for (const nlohmann::json& entry : list) {
        std::optional<quillon::shared::Networks> network;
        // Numbers are turned into text so that one ParseEnum handles both forms: 1 is looked up as
        // "1". A fraction such as 1.5 is not an integer and gives no network.
        if (entry.is_number_integer())
            network = quillon::shared::ParseEnum<quillon::shared::Networks>(
                std::to_string(entry.get<int64_t>()));
        else if (entry.is_string())
            network =
                quillon::shared::ParseEnum<quillon::shared::Networks>(entry.get<std::string>());
        // One bad entry rejects the whole list, so a partly understood order is not applied. An
        // empty array is accepted and gives an empty order.
        if (!network) return std::nullopt;
        order.push_back(*network);
    }
    return order;
}

}  // namespace

void AdMobAdUnits::Reflect(engine::TypeBuilder<AdMobAdUnits>& type) {
    type.Name("AdMobAdUnits")
        .Field("BannerId", &AdMobAdUnits::BannerId)
        .Field("AppOpenId", &AdMobAdUnits::AppOpenId)
        .Field("MrecId", &AdMobAdUnits::MrecId)
        .Field("InterstitialId", &AdMobAdUnits::InterstitialId)
        .Field("RewardedId", &AdMobAdUnits::RewardedId);
}

void AdMobIDs::Reflect(engine::TypeBuilder<AdMobIDs>& type) {
    type.Name("AdMobIDs").Field("AppID", &AdMobIDs::AppID).Field("AdUnits", &AdMobIDs::AdUnits);
}

void GameAnalyticsIDs::Reflect(engine::TypeBuilder<GameAnalyticsIDs>& type) {
    type.Name("GameAnalyticsIDs")
        .Field("GameKey", &GameAnalyticsIDs::GameKey)
        .Field("SecretKey", &GameAnalyticsIDs::SecretKey);
}

// Returns the cached settings or tries to load them. A failed load is not remembered, so each
// later call tries again and logs the error again; callers must expect null.
SYSettings* SYSettings::Instance() {
    Cache& cache = CurrentCache();
    if (cache.asset) return cache.asset;
    if (engine::Resources* resources = engine::CurrentResources())
        Adopt(cache, resources->Load<SYSettings>(kResourcePath));
    if (!cache.asset)
        ShowError(
            "Switchyard: SYSettings asset file does not exist. Please setup SYSettings "
            "properly !");
    return cache.asset;
}

// Takes ownership and replaces the current settings. Pointers obtained earlier from Instance() or
// GetAdmobAdUnits() into a previously owned object become invalid. Passing null clears the cache,
// and the next Instance() loads the asset.
void SYSettings::SetInstance(std::unique_ptr<SYSettings> settings) {
    Cache& cache = CurrentCache();
    cache.owned = std::move(settings);
    Adopt(cache, cache.owned.get());
}

void SYSettings::ShowError(std::string_view message) {
    engine::Log::Error(std::string(kLogPrefix) + std::string(message));
}

void SYSettings::ShowWarning(std::string_view message) {
    engine::Log::Warning(std::string(kLogPrefix) + std::string(message));
}

// Returns a pointer into the live settings, or null when the platform is none of the three handled
// here. The contents can change under the caller when server data arrives.
const AdMobAdUnits* SYSettings::GetAdmobAdUnits() {
    const SYSettings& settings = Current();
    switch (settings.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return &settings.AdmobIDs_Google.AdUnits;
        case Platforms::Apple:
            return &settings.AdmobIDs_Apple.AdUnits;
        default:
            return nullptr;
    }
}

std::optional<std::string> SYSettings::GetAdmobAppId() {
    const SYSettings& settings = Current();
    switch (settings.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return settings.AdmobIDs_Google.AppID;
        case Platforms::Apple:
            return settings.AdmobIDs_Apple.AppID;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> SYSettings::GetMediationKey() {
    const SYSettings& settings = Current();
    switch (settings.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return settings.MEDKEY_Google;
        case Platforms::Apple:
            return settings.MEDKEY_Apple;
        default:
            return std::nullopt;
    }
}

// Unlike GetMediationKey this has no empty case: a platform other than Apple gets the "Other" key.
std::string SYSettings::GetDemoMediationKey() {
    const SYSettings& settings = Current();
    return settings.Platform == Platforms::Apple ? settings.DemoMediationKey_Apple
                                                 : settings.DemoMediationKey_Other;
}

std::string SYSettings::GetConsentPublisherCode() {
    return Current().ConsentPublisherCode;
}
std::string SYSettings::GetSignature() {
    return Current().UserSignature;
}
SYSettings::Brands SYSettings::GetBrand() {
    return Current().Brand;
}
SYSettings::Platforms SYSettings::GetPlatform() {
    return Current().Platform;
}
bool SYSettings::GetTestMode() {
    return Current().TestMode;
}
bool SYSettings::GetTestSuite() {
    return Current().TestSuite;
}
bool SYSettings::GetLogs() {
    return Current().Logs;
}
bool SYSettings::GetValidation() {
    return Current().Validation;
}
bool SYSettings::IsChildDirected() {
    return Current().ChildDirected;
}
float SYSettings::GetAdTimer() {
    return Current().TimerValue;
}
float SYSettings::GetAdDelay() {
    return Current().AdDelay;
}
std::vector<SYSettings::Networks> SYSettings::GetNetworkPriority() {
    return Current().NetworkPriority;
}
int32_t SYSettings::GetBannerPosition() {
    return Current().BannerPosition;
}
int32_t SYSettings::GetMRECPosition() {
    return Current().MRECPosition;
}
int32_t SYSettings::GetBannerSize() {
    return Current().BannerSize;
}

bool SYSettings::IsAdvertisementsEnabled() {
    const auto& query = SettingsRelay::Kit().advertisementsEnabled;
    return query && query();
}

// An undefined placement is logged and counts as enabled here, while AdsManager::ShowAds shows
// nothing for it.
bool SYSettings::IsPlacementEnabled(quillon::shared::PlacementNames placementName) {
    const auto& query = SettingsRelay::Kit().placementUse;
    // The condition asks whether there is an answer, not what it is; a defined "false" is returned
    // as false.
    if (std::optional<bool> use = query ? query(placementName) : std::nullopt) return *use;
    SharedUtils::Log(
        "Placement not defined for " + quillon::shared::NameOf(placementName) + " in TSLSettings !",
        SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Info);
    return true;
}

// Position of MEDIATION in the priority list: {ADMOB, MEDIATION} gives 1. The result 0 means
// either first place or not listed, so callers cannot tell these apart.
int SYSettings::GetMediationNetworkPriorityIndex() {
    const std::vector<Networks>& priority = Current().NetworkPriority;
    auto found = std::find(priority.begin(), priority.end(), Networks::MEDIATION);
    return found == priority.end() ? 0 : static_cast<int>(found - priority.begin());
}

void SYSettings::SetBrand(Brands brand) {
    if (SYSettings* settings = Instance()) settings->Brand = brand;
}
void SYSettings::SetPlatform(Platforms platform) {
    if (SYSettings* settings = Instance()) settings->Platform = platform;
}
void SYSettings::SetLogs(bool logs) {
    if (SYSettings* settings = Instance()) settings->Logs = logs;
}
void SYSettings::SetTestMode(bool test) {
    if (SYSettings* settings = Instance()) settings->TestMode = test;
}
void SYSettings::SetValidation(bool state) {
    if (SYSettings* settings = Instance()) settings->Validation = state;
}

// The platform acts as a filter: a timer meant for another platform is ignored.
void SYSettings::SetAdTimer(float timer, Platforms platform) {
    SYSettings* settings = Instance();
    if (settings && settings->Platform == platform) settings->TimerValue = timer;
}

// Writes the build's identity in any case, but the three debug flags only for a known stage.
void SYSettings::SetBuildTimeParameters(std::string signature, Brands brand, Platforms platform,
                                        std::string_view buildStage) {
    SYSettings* settings = Instance();
    if (!settings) return;
    settings->UserSignature = std::move(signature);
    settings->Brand = brand;
    settings->Platform = platform;
    // With another stage name Logs, Validation and TestMode keep their values.
    if (buildStage != "testing" && buildStage != "production") return;
    bool testing = buildStage == "testing";
    // All three switch together: on for "testing", off for "production".
    settings->Logs = settings->Validation = settings->TestMode = testing;
}

// Sorts the server's entries by platform name and then applies them. Names must match exactly,
// other names are ignored, and of two entries for the same platform the later one wins.
void SYSettings::SetMediationDataFromServer(const std::vector<AdConfig>& adConfigs) {
    SYSettings* settings = Instance();
    if (!settings) return;
    // The configs start empty on each call, so a platform absent from this reply has no
    // ConfigData. The ID sets are not cleared and keep what an earlier reply brought.
    settings->config_Google = settings->config_Apple = settings->config_Amazon = AdConfig();
    for (const AdConfig& config : adConfigs) {
        if (config.Platform == "Google") {
            settings->config_Google = config;
            settings->Google_IDs = config.AdIds;
        } else if (config.Platform == "Apple") {
            settings->config_Apple = config;
            settings->Apple_IDs = config.AdIds;
        } else if (config.Platform == "Amazon") {
            settings->config_Amazon = config;
            settings->Amazon_IDs = config.AdIds;
        }
    }
    // Has to follow the loop, since it reads the IDs and configs stored there.
    settings->SetMediationIDs();
}

sdk::gameanalytics::Settings& SYSettings::AnalyticsSettings() {
    return quillon::shared::RuntimeLocal<sdk::gameanalytics::Settings>::Get();
}

// Rebuilds the analytics platform list, copies the received IDs of each platform into the working
// fields, and then applies the layout, priority and timer of the current platform. IDs that the
// server did not send leave the existing values alone, within the limits noted at each step below.
void SYSettings::SetMediationIDs() {
    using sdk::gameanalytics::RuntimePlatform;
    sdk::gameanalytics::Settings& analytics = AnalyticsSettings();
    analytics.currentInspectorState = sdk::gameanalytics::InspectorStates::Basic;
    while (!analytics.platforms().empty()) analytics.RemovePlatformAtIndex(0);
    // The order of these three calls sets the indexes used below: 0 for Google, 1 for Apple and 2
    // for Amazon, which is added as a second Android entry. The list was emptied first, so
    // repeated calls give the same indexes.
    analytics.AddPlatform(RuntimePlatform::Android);
    analytics.AddPlatform(RuntimePlatform::IPhonePlayer);
    analytics.AddPlatform(RuntimePlatform::Android);
    analytics.usePlayerSettingsBuildNumber = true;

    // One row per platform. The members are references, so writing to a row changes the settings
    // object itself.
    struct Target {
        const std::optional<AdIds>& ids;
        bool keepNullOnly;  // Google takes an empty key; the others only a non-empty one
        std::string& mediationKey;
        AdMobIDs& admob;
        GameAnalyticsIDs& gameAnalytics;
        // Must match the order of the AddPlatform calls above, not the order of the rows.
        size_t analyticsIndex;
    };
    Target targets[] = {
        {Google_IDs, true, MEDKEY_Google, AdmobIDs_Google, GameAnalyticsIDs_Google, 0},
        {Amazon_IDs, false, MEDKEY_Amazon, AdmobIDs_Amazon, GameAnalyticsIDs_Amazon, 2},
        {Apple_IDs, false, MEDKEY_Apple, AdmobIDs_Apple, GameAnalyticsIDs_Apple, 1},
    };
    for (Target& target : targets) {
        // No IDs received for this platform, so its fields stay as they are.
        if (!target.ids) continue;
        const AdIds& ids = *target.ids;
        // With an empty ISKey, Google's key becomes empty while Amazon's and Apple's keep their
        // earlier value. A null ISKey changes none of them.
        if (target.keepNullOnly ? ids.ISKey.has_value() : Present(ids.ISKey))
            target.mediationKey = Trim(*ids.ISKey);
        // The app ID decides for the whole group: without it the ad unit IDs are ignored too.
        if (Present(ids.AdmobAppId)) {
            target.admob = AdMobIDs(Trim(*ids.AdmobAppId));
            // The record was just replaced, so a unit the server left out becomes empty and does
            // not keep its earlier ID.
            target.admob.AdUnits = {ids.AdmobBannerId.value_or(""), ids.AdmobAppOpenid.value_or(""),
                                    ids.AdmobMrecid.value_or(""),
                                    ids.AdmobInterstitialid.value_or(""),
                                    ids.AdmobRewardedid.value_or("")};
        }
        // One of the two keys is enough to replace the pair; the missing one is then stored as an
        // empty string.
        if (Present(ids.GAGameKey) || Present(ids.GASecretKey)) {
            target.gameAnalytics = GameAnalyticsIDs(Trim(ids.GAGameKey.value_or("")),
                                                    Trim(ids.GASecretKey.value_or("")));
            analytics.UpdateGameKey(target.analyticsIndex, target.gameAnalytics.GameKey);
            analytics.UpdateSecretKey(target.analyticsIndex, target.gameAnalytics.SecretKey);
        }
    }
    // These three read the config of the current Platform, whereas the loop above filled in the
    // IDs of all three platforms.
    SetNetworkPriority();
    SetBannerValues();
    SetTimerValue();
}

// Returns the server config that matches Platform, or null when the platform has none or its entry
// came without ConfigData. A non-null result therefore lets callers dereference ConfigData
// directly.
const AdConfig* SYSettings::CurrentConfig() const {
    const AdConfig* config = nullptr;
    switch (Platform) {
        case Platforms::Google:
            config = &config_Google;
            break;
        case Platforms::Apple:
            config = &config_Apple;
            break;
        case Platforms::Amazon:
            config = &config_Amazon;
            break;
        default:
            return nullptr;
    }
    return config->ConfigData ? config : nullptr;
}

// Replaces the order only if the server's text parses completely; otherwise the previous order
// stays and the text is logged.
void SYSettings::SetNetworkPriority() {
    const AdConfig* config = CurrentConfig();
    if (!config) return;
    const std::string& text = config->ConfigData->NetworkPriority;
    if (auto order = ParsePriority(text)) {
        NetworkPriority = std::move(*order);
        return;
    }
    ShowError("NetworkPriority '" + text + "' from the server is not a JSON array of networks " +
              "(ADMOB, MEDIATION or 0, 1); keeping the authored priority");
}

void SYSettings::SetBannerValues() {
    const AdConfig* config = CurrentConfig();
    if (!config) return;
    BannerSize = config->ConfigData->BannerSize;
    BannerPosition = config->ConfigData->BannerPosition;
    // The stored value is one higher than the server's: 0 from the server becomes 1 here. The
    // banner position above is taken over unchanged.
    MRECPosition = config->ConfigData->MRECPosition + 1;
}

void SYSettings::SetTimerValue() {
    const AdConfig* config = CurrentConfig();
    if (config) TimerValue = config->ConfigData->AdTimer;
}

// Lists the authored fields. The raw server data, meaning the config_ members and the per-platform
// ID sets, is left out, so reflection shows only the fields they are copied into.
void SYSettings::Reflect(engine::TypeBuilder<SYSettings>& type) {
    type.Name("SYSettings")
        .Field("enablePlugin", &SYSettings::enablePlugin)
        .Field("UserSignature", &SYSettings::UserSignature)
        .Field("BundleIdentifier", &SYSettings::BundleIdentifier)
        .Field("Brand", &SYSettings::Brand)
        .Field("Platform", &SYSettings::Platform)
        .Field("AdDelay", &SYSettings::AdDelay)
        .Field("TimerValue", &SYSettings::TimerValue)
        .Field("MEDKEY_Google", &SYSettings::MEDKEY_Google)
        .Field("MEDKEY_Amazon", &SYSettings::MEDKEY_Amazon)
        .Field("MEDKEY_Apple", &SYSettings::MEDKEY_Apple)
        .Field("AdmobIDs_Google", &SYSettings::AdmobIDs_Google)
        .Field("AdmobIDs_Amazon", &SYSettings::AdmobIDs_Amazon)
        .Field("AdmobIDs_Apple", &SYSettings::AdmobIDs_Apple)
        .Field("FacebookAppId", &SYSettings::FacebookAppId)
        .Field("GameAnalyticsIDs_Google", &SYSettings::GameAnalyticsIDs_Google)
        .Field("GameAnalyticsIDs_Amazon", &SYSettings::GameAnalyticsIDs_Amazon)
        .Field("GameAnalyticsIDs_Apple", &SYSettings::GameAnalyticsIDs_Apple)
        .Field("NetworkPriority", &SYSettings::NetworkPriority)
        .Field("BannerSize", &SYSettings::BannerSize)
        .Field("BannerPosition", &SYSettings::BannerPosition)
        .Field("MRECPosition", &SYSettings::MRECPosition)
        .Field("ChildDirected", &SYSettings::ChildDirected)
        .Field("Logs", &SYSettings::Logs)
        .Field("Validation", &SYSettings::Validation)
        .Field("TestMode", &SYSettings::TestMode)
        .Field("TestSuite", &SYSettings::TestSuite)
        .Field("DemoMediationKey_Apple", &SYSettings::DemoMediationKey_Apple)
        .Field("DemoMediationKey_Other", &SYSettings::DemoMediationKey_Other)
        .Field("ConsentPublisherCode", &SYSettings::ConsentPublisherCode);
}

}  // namespace switchyard
