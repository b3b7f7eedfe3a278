/*
 * Checks how the static settings getters choose between authored values, the loaded asset, server
 * configuration and what the kit pushes. Each test starts its own runtime first, because the
 * settings instance is looked up or installed against the running one, and holds it in a local
 * until the end. With no content directory a test either observes the missing asset or installs
 * authored settings by hand; the shipped content directory is used to load the real asset. Input
 * then arrives through a server call, a relay push or a setter, and the result is read back
 * through the getters for the current platform.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/RegisterTypes.h"
#include "core/SettingsRelay.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "mediation/RegisterTypes.h"
#include "mediation/SYSettings.h"
#include "sdk/gameanalytics/Settings.h"

namespace switchyard {
namespace {

namespace fs = std::filesystem;
using quillon::shared::AdConfig;
using quillon::shared::AdIds;
using quillon::shared::ConfigData;
using quillon::shared::Networks;
using quillon::shared::PlacementNames;
using quillon::shared::Platforms;

// The caller owns the runtime and has to keep the pointer for the whole test. An empty contentDir
// means the settings asset cannot be found, which is how a test gets a clean start.
std::unique_ptr<engine::Runtime> StartOn(const std::string& contentDir) {
    auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
        .contentDir = contentDir, .dataDir = fs::temp_directory_path().string()});
    // Both sets of types are registered before the runtime is handed out, so they are in place
    // when a test first asks for the settings asset.
    quillon::shared::RegisterTypes(runtime->types());
    RegisterTypes(runtime->types());
    return runtime;
}

// Authored settings as a test starts from: keys and identifiers for each platform.
std::unique_ptr<SYSettings> Authored(Platforms platform) {
    // The ad timer is left alone here, so a test that reads 5 from these settings sees the default
    // and not an authored number.
    auto settings = std::make_unique<SYSettings>();
    settings->Platform = platform;
    settings->MEDKEY_Google = "authored-google";
    settings->MEDKEY_Apple = "authored-apple";
    settings->AdmobIDs_Google = AdMobIDs("authored-admob-google");
    // One network is enough to tell a kept order from a replaced one, since the accepted server
    // lists below that reach a getter hold two.
    settings->NetworkPriority = {Networks::ADMOB};
    return settings;
}

// The data block is present even when a caller passes {}, so its defaults count as sent. A
// configuration with no data at all needs std::nullopt instead.
AdConfig Config(const char* platform, ConfigData data, AdIds ids) {
    return {platform, data, ids};
}

// A failed lookup is not remembered: Instance() and GetAdTimer() each try again and each write the
// line, which gives the count of 2. The getter still answers, with 5.
TEST(SYSettings, MissingAssetLogsOnEveryAccessAndGettersFallBack) {
    auto runtime = StartOn("");
    engine::LogCapture capture;
    EXPECT_EQ(SYSettings::Instance(), nullptr);
    EXPECT_FLOAT_EQ(SYSettings::GetAdTimer(), 5.0f);
    EXPECT_EQ(
        capture.Count("<b><color=#65BF89FF>Switchyard:</color></b> Switchyard: SYSettings asset "
                      "file does not exist. Please setup SYSettings properly !"),
        2u);
}

// Covers a push on both sides of the load. The first is made before anything has asked for the
// instance and must still be applied once it loads; the second changes the instance already
// loaded.
TEST(SYSettings, ShippedAssetLoadsAndFollowsTheKitPushes) {
    quillon::shared::SettingsRelay::Summary early{Platforms::UDP, true,
                                                  quillon::shared::Brands::Cinder};
    auto runtime = StartOn(QUILLON_SOURCE_DIR "/content");
    quillon::shared::SettingsRelay::Push(early);
    engine::LogCapture capture;
    ASSERT_NE(SYSettings::Instance(), nullptr);
    // No output during the load separates a found asset from the fallback path, which logs.
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_EQ(SYSettings::GetPlatform(), Platforms::UDP) << "a push made before the load applies";
    EXPECT_EQ(SYSettings::GetBrand(), quillon::shared::Brands::Cinder);
    quillon::shared::SettingsRelay::Push(
        {Platforms::Apple, false, quillon::shared::Brands::Fallow});
    EXPECT_EQ(SYSettings::GetPlatform(), Platforms::Apple);
    EXPECT_FALSE(SYSettings::GetLogs());
    // From here on the expected values are those stored in the shipped asset, so editing that
    // asset means editing these too.
    EXPECT_EQ(SYSettings::GetDemoMediationKey(), "7b2d4e60");
    EXPECT_EQ(SYSettings::GetConsentPublisherCode(), "p-Qr7TbLw2-NzKm");
    EXPECT_EQ(SYSettings::GetNetworkPriority(),
              (std::vector<Networks>{Networks::MEDIATION, Networks::ADMOB}))
        << "banners are served only by MEDIATION, so it ships first";
    EXPECT_EQ(SYSettings::GetMediationNetworkPriorityIndex(), 0);
}

// Amazon takes its identifiers from the Google entry, while timer, priority and layout come from
// its own entry. The Google entry carries different layout values (timer 9, priority [0]) so that
// a mix-up would show, and the Windows entry must leave Amazon's values as they are.
TEST(SYSettings, AmazonSharesGoogleIdentifiersButHasItsOwnLayout) {
    auto runtime = StartOn("");
    SYSettings::SetInstance(Authored(Platforms::Amazon));
    AdIds google;
    google.ISKey = "  server-google  ";
    google.AdmobAppId = " server-app ";
    google.AdmobBannerId = " banner ";
    SYSettings::SetMediationDataFromServer({
        Config("Google", {.AdTimer = 9, .NetworkPriority = "[0]", .MRECPosition = 2}, google),
        Config("Amazon",
               {.AdTimer = 3,
                .NetworkPriority = R"(["MEDIATION", 0])",
                .BannerSize = 2,
                .MRECPosition = 6},
               AdIds{}),
        Config("Windows", {.AdTimer = 1}, AdIds{}),
    });
    EXPECT_EQ(SYSettings::GetMediationKey(), "server-google") << "trimmed";
    EXPECT_EQ(SYSettings::GetAdmobAppId(), "server-app");
    EXPECT_EQ(SYSettings::GetAdmobAdUnits()->BannerId, " banner ") << "ad units are not trimmed";
    EXPECT_FLOAT_EQ(SYSettings::GetAdTimer(), 3.0f);
    // Names and numbers may be mixed in one priority list: the 0 after "MEDIATION" is read as
    // ADMOB.
    EXPECT_EQ(SYSettings::GetNetworkPriority(),
              (std::vector<Networks>{Networks::MEDIATION, Networks::ADMOB}));
    EXPECT_EQ(SYSettings::GetBannerSize(), 2);
    // Server positions are translated, not copied as they stand: 6 becomes CENTER here and 0
    // becomes TOP in the next test. The banner size of 2 above comes through unchanged.
    EXPECT_EQ(SYSettings::GetMRECPosition(), static_cast<int32_t>(MRECPositions::CENTER));
}

// The same AdIds go to both platforms, yet the server's value is taken only for Google's mediation
// key. Apple's key and Google's AdMob app id stay as authored.
TEST(SYSettings, EmptyKeysReplaceOnlyGooglesMediationKey) {
    auto runtime = StartOn("");
    SYSettings::SetInstance(Authored(Platforms::Google));
    AdIds empty;
    empty.ISKey = "";
    empty.AdmobAppId = "";
    SYSettings::SetMediationDataFromServer(
        {Config("Google", {.MRECPosition = 0}, empty), Config("Apple", {}, empty)});
    SYSettings& settings = *SYSettings::Instance();
    EXPECT_EQ(settings.MEDKEY_Google, "");
    EXPECT_EQ(settings.MEDKEY_Apple, "authored-apple");
    EXPECT_EQ(settings.AdmobIDs_Google.AppID, "authored-admob-google");
    EXPECT_EQ(SYSettings::GetMRECPosition(), static_cast<int32_t>(MRECPositions::TOP));
}

// A priority text is accepted as a whole or not at all. In ["ADMOB", true] the first element is
// good, and taking just that would also give {ADMOB}, so the log line is what proves the list was
// rejected.
TEST(SYSettings, UnreadablePriorityKeepsTheAuthoredOrder) {
    for (const char* text : {"[2]", "MEDIATION", "[\"ADMOB\", true]", ""}) {
        // A new runtime and new authored settings for each text keep one round from affecting the
        // next.
        auto runtime = StartOn("");
        SYSettings::SetInstance(Authored(Platforms::Google));
        engine::LogCapture capture;
        SYSettings::SetMediationDataFromServer({Config("Google", {.NetworkPriority = text}, {})});
        EXPECT_EQ(SYSettings::GetNetworkPriority(), std::vector<Networks>{Networks::ADMOB}) << text;
        EXPECT_TRUE(capture.Contains("keeping the authored priority")) << text;
    }
}

TEST(SYSettings, AnalyticsSettingsGetThreePlatformEntriesWithTheServerKeys) {
    auto runtime = StartOn("");
    SYSettings::SetInstance(Authored(Platforms::Google));
    // An entry that exists beforehand shows that the server call rebuilds the list. Appending
    // would leave the iPhone entry first and the total at four.
    SYSettings::AnalyticsSettings().AddPlatform(sdk::gameanalytics::RuntimePlatform::IPhonePlayer);
    AdIds apple;
    apple.GAGameKey = " game ";
    SYSettings::SetMediationDataFromServer({Config("Apple", {}, apple)});
    const auto& analytics = SYSettings::AnalyticsSettings();
    ASSERT_EQ(analytics.platforms().size(), 3u);
    EXPECT_EQ(analytics.platforms()[0].platform, sdk::gameanalytics::RuntimePlatform::Android);
    EXPECT_EQ(analytics.platforms()[1].platform, sdk::gameanalytics::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(analytics.platforms()[1].gameKey, "game");
    EXPECT_EQ(analytics.platforms()[1].secretKey, "");
    EXPECT_TRUE(analytics.usePlayerSettingsBuildNumber);
    // The trimmed key is also written back to the settings, not just handed to the analytics
    // entries.
    EXPECT_EQ(SYSettings::Instance()->GameAnalyticsIDs_Apple.GameKey, "game");
}

TEST(SYSettings, SettersAndPlacementsAskTheKit) {
    auto runtime = StartOn("");
    SYSettings::SetInstance(Authored(Platforms::Google));
    // The timer is stored for Apple while the current platform is Google, so the getter must not
    // see it.
    SYSettings::SetAdTimer(3, Platforms::Apple);
    EXPECT_FLOAT_EQ(SYSettings::GetAdTimer(), 5.0f);
    SYSettings::SetBuildTimeParameters("sig", quillon::shared::Brands::Larkspur, Platforms::Google,
                                       "testing");
    EXPECT_TRUE(SYSettings::GetTestMode() && SYSettings::GetValidation() && SYSettings::GetLogs());
    // Test mode was switched on by "testing" above, and a later call with another value does not
    // switch it off.
    SYSettings::SetBuildTimeParameters("sig", quillon::shared::Brands::Larkspur, Platforms::Google,
                                       "other");
    EXPECT_TRUE(SYSettings::GetTestMode());

    engine::LogCapture capture;
    // Without kit queries the two questions fall back in opposite directions: an undefined
    // placement counts as enabled, with a log line, and advertisements count as disabled.
    EXPECT_TRUE(SYSettings::IsPlacementEnabled(PlacementNames::FreeCoins));
    EXPECT_TRUE(capture.Contains("Tessel: Placement not defined for FreeCoins in TSLSettings !"));
    EXPECT_FALSE(SYSettings::IsAdvertisementsEnabled()) << "no kit settings: no ads";
    // The first query answers for advertisements, the second for a placement, where nullopt means
    // the kit does not define it and false is a real answer.
    quillon::shared::SettingsRelay::SetKitQueries({[] { return true; },
                                                   [](PlacementNames name) -> std::optional<bool> {
                                                       if (name == PlacementNames::LevelComplete)
                                                           return false;
                                                       return std::nullopt;
                                                   }});
    EXPECT_FALSE(SYSettings::IsPlacementEnabled(PlacementNames::LevelComplete));
    EXPECT_TRUE(SYSettings::IsAdvertisementsEnabled());
}

}  // namespace
}  // namespace switchyard
