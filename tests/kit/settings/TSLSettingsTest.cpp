/*
 * Checks the project settings from the asset on disk to the places that consume them. Each test
 * starts a runtime on its own folder or on the shipped content, and TSLSettings::Instance then
 * supplies the cached object that the static getters answer from. Tests change that object
 * directly to select a platform or brand, so later getter calls follow the new value. Overrides go
 * further: they must also arrive in the state of SharedUtils and in the SettingsRelay used for
 * mediation. The remaining tests cover the build prechecks and the brand logo lookup.
 */
#include <gtest/gtest.h>

#include "../KitTestRuntime.h"
#include "core/SettingsRelay.h"
#include "core/SharedUtils.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {
namespace {

using quillon::shared::Brands;
using quillon::shared::PlacementNames;
using quillon::shared::Platforms;
using quillon::shared::SharedUtils;

// LevelComplete is listed twice with opposite Use values so the test can tell which entry a lookup
// picks. Just Amazon has project data here; the other platforms keep their defaults.
constexpr const char* kAsset = R"({"type": "TSLSettings", "ProjectID": 42, "Platform": "Amazon",
    "UserSignature": "sig", "EnableLogs": true, "RateUs_Amazon": "amzn://rate",
    "ProjectData_Amazon": {"ProjectName": "Strike", "Brand": "Kestrel", "Category": "Arcade",
                           "Version": "2.0", "BuildCode": 5},
    "AdPlacement": [{"Use": false, "PlacementName": "LevelComplete"},
                    {"Use": true, "PlacementName": "LevelComplete"}]})";

TEST(TSLSettings, MissingOrWrongTypedAssetFallsBackToTheDefaultsQuietly) {
    // An empty string means no file is written, the missing asset; the other content is valid JSON
    // of another type.
    for (const char* content : {"", R"({"type": "EndpointSettings"})"}) {
        test::KitFolder folder;
        if (*content) folder.WriteResource("QuillonGames/Tessel/TSLSettings.json", content);
        auto runtime = folder.Start();
        // Opened after the runtime has started, so just the lines logged by the settings lookup
        // count. The streamed front() below is reached on failure alone, when there is a line to
        // show.
        engine::LogCapture capture;
        TSLSettings& settings = TSLSettings::Instance();
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().message;
        EXPECT_EQ(&settings, &TSLSettings::Instance()) << "cached";
        EXPECT_EQ(settings.ProjectID, 0);
        EXPECT_FALSE(TSLSettings::IsAdvertisementsEnabled());
        EXPECT_EQ(TSLSettings::GetPlayableLevels(), 10);
        EXPECT_EQ(TSLSettings::GetTotalPlayers(), 3);
        EXPECT_TRUE(TSLSettings::GetLockWeapons());
        EXPECT_FLOAT_EQ(TSLSettings::GetPauseTimeScale(), 0.01f);
        EXPECT_EQ(TSLSettings::GetRateUsURL(), "Not Fetched");
        EXPECT_EQ(TSLSettings::GetPlacementByName(PlacementNames::MainMenu), nullptr);
    }
}

TEST(TSLSettings, AuthoredAssetIsReadAndPerPlatformGettersFollowThePlatform) {
    test::KitFolder folder;
    folder.WriteResource("QuillonGames/Tessel/TSLSettings.json", kAsset);
    auto runtime = folder.Start();
    EXPECT_EQ(TSLSettings::GetProjectID(), 42);
    EXPECT_EQ(TSLSettings::GetBrand(), Brands::Kestrel);
    EXPECT_EQ(TSLSettings::GetRateUsURL(), "amzn://rate");
    EXPECT_EQ(TSLSettings::GetProjectVersionAndBundle(Platforms::Amazon), "2.0_5");
    // The asset gives Google no version or build code, so an empty string and 0 are joined to _0.
    EXPECT_EQ(TSLSettings::GetProjectVersionAndBundle(Platforms::Google), "_0");
    const AdPlacements* placement = TSLSettings::GetPlacementByName(PlacementNames::LevelComplete);
    ASSERT_NE(placement, nullptr);
    EXPECT_FALSE(placement->Use) << "the first entry of a name decides";

    struct Case {
        Platforms platform;
        std::optional<std::string> rateUs, moreGames;
        Brands brand;
    };
    // UDP and Apple show built-in defaults, since the asset sets nothing for them, and UDP has no
    // more-games address at all. The value 9 is no known platform: it yields neither address and
    // the Dunmore brand.
    const Case cases[] = {
        {Platforms::UDP, "UPD RateUs", std::nullopt, Brands::Ardent},
        {static_cast<Platforms>(9), std::nullopt, std::nullopt, Brands::Dunmore},
        {Platforms::Apple, "Not Fetched", "Not Fetched", Brands::Ardent},
    };
    for (const Case& c : cases) {
        TSLSettings::Instance().Platform = c.platform;
        EXPECT_EQ(TSLSettings::GetRateUsURL(), c.rateUs);
        EXPECT_EQ(TSLSettings::GetMoreGamesURL(), c.moreGames);
        EXPECT_EQ(TSLSettings::GetBrand(), c.brand);
    }
    EXPECT_EQ(TSLSettings::GetProjectInfo().ProjectName, "") << "unknown platform: empty info";
}

TEST(TSLSettings, OverridesReachTheSharedStateAndTheMediationRelay) {
    test::KitFolder folder;
    folder.WriteResource("QuillonGames/Tessel/TSLSettings.json", kAsset);
    auto runtime = folder.Start();
    TSLSettings::Instance().Platform = Platforms::UDP;
    TSLSettings::Instance().ProjectData_UDP.Brand = Brands::Juniper;
    TSLSettings::Instance().ProjectData_UDP.Category = quillon::shared::ProjectCategory::Puzzle;
    // The asset has logs switched on, so the call must turn them off in the shared state and in
    // the pushed settings.
    TSLSettings::OverrideProjectSettings(false, true, true, false);
    EXPECT_FALSE(TSLSettings::Instance().EnableTestAds);
    EXPECT_TRUE(TSLSettings::IsAdvertisementsEnabled());
    EXPECT_TRUE(TSLSettings::IsCrossPromoEnabled());
    const auto& shared = SharedUtils::State();
    EXPECT_FALSE(shared.TestAds);
    EXPECT_FALSE(shared.EnableLogs);
    EXPECT_EQ(shared.ProjectID, 42);
    EXPECT_EQ(shared.Signature, "sig");
    EXPECT_EQ(shared.Platform, Platforms::Google) << "a UDP build is Google for the shared state";
    EXPECT_EQ(shared.Brand, Brands::Juniper);
    EXPECT_EQ(shared.Category, quillon::shared::ProjectCategory::Puzzle);
    auto pushed = quillon::shared::SettingsRelay::Last();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->platform, Platforms::UDP) << "the mediation settings get it unmapped";
    EXPECT_EQ(pushed->brand, Brands::Juniper);
    EXPECT_FALSE(pushed->logs);

    // Replaces the list instead of merging into it: LevelComplete was in the asset and afterwards
    // has no answer, which nullopt keeps apart from a placement that is switched off.
    TSLSettings::OverridePlacements({{true, PlacementNames::LevelFailed}});
    auto use = quillon::shared::SettingsRelay::Kit().placementUse;
    EXPECT_EQ(use(PlacementNames::LevelFailed), std::optional<bool>(true));
    EXPECT_EQ(use(PlacementNames::LevelComplete), std::nullopt);
    EXPECT_TRUE(quillon::shared::SettingsRelay::Kit().advertisementsEnabled());
}

// Each step supplies just what the message before it asked for, so the messages also pin the order
// of the checks: project id, name, build code, Apple id.
TEST(TSLSettings, BuildPrechecksReportTheFirstFailure) {
    test::KitFolder folder;
    auto runtime = folder.Start();
    TSLSettings& settings = TSLSettings::Instance();
    settings.ProjectStage = Stage::PRODUCTION;
    settings.ProjectID = -1;
    EXPECT_EQ(TSLSettings::BuildPrechecks().second,
              "There is no Id associated with this project. You must create this project first "
              "from TSL Settings.");
    settings.ProjectID = 3;
    EXPECT_EQ(TSLSettings::BuildPrechecks().second,
              "Project name is empty. You must enter project name for Google in TSL Settings.");
    settings.ProjectData_Google = ProjectInfo("Strike", Brands::Ardent, {}, "com.q");
    settings.ProjectData_Google.Version = "1.0";
    EXPECT_EQ(
        TSLSettings::BuildPrechecks().second,
        "Project build code is 0. You must enter a valid build code for Google in TSL Settings.");
    settings.ProjectData_Google.BuildCode = 7;
    EXPECT_EQ(TSLSettings::BuildPrechecks().second,
              "Project apple id is empty. You must enter a valid apple id in TSL Settings.");
    // The Apple id is still empty here; that does not block a testing build.
    settings.ProjectStage = Stage::TESTING;
    EXPECT_EQ(TSLSettings::BuildPrechecks(), std::make_pair(true, std::string()));
}

TEST(TSLSettings, ShippedAssetsLoadWithoutErrors) {
    test::KitFolder folder;
    // Created before the start so that errors logged while the content loads are caught too.
    engine::LogCapture capture;
    auto runtime = folder.Start(QUILLON_SOURCE_DIR "/content");
    TSLSettings& settings = TSLSettings::Instance();
    for (const auto& line : capture.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    EXPECT_NE(settings.ProjectID, 0) << "the shipped asset, not the defaults";
    // Walks the placement values 0 to 12; each needs an entry in the shipped asset.
    for (int name = 0; name <= 12; ++name)
        EXPECT_NE(TSLSettings::GetPlacementByName(static_cast<PlacementNames>(name)), nullptr)
            << name;
}

TEST(TSLSettings, BrandLogoIsTheTextureNamedAfterTheLabel) {
    test::KitFolder folder;
    auto runtime = folder.Start(std::string(QUILLON_SOURCE_DIR) + "/content");
    // Registers a png loader when the logo does not resolve without one. A file that fails to load
    // gives a null asset.
    if (!runtime->resources().Exists("QuillonGames/BrandLogo/kestrel")) {
        runtime->resources().RegisterLoader(
            ".png",
            [](engine::Runtime&,
               const engine::ResourceFile& file) -> std::unique_ptr<engine::Asset> {
                auto texture = std::make_unique<engine::Texture>();
                std::string error;
                return texture->LoadFile(file.file, error) ? std::move(texture) : nullptr;
            });
    }
    ASSERT_EQ(TSLSettings::GetBrand(), Brands::Kestrel);
    engine::Texture* logo = TSLSettings::GetBrandLogo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->path(), "QuillonGames/BrandLogo/kestrel");
    EXPECT_EQ(logo->width(), 256);
    for (int label = 0; label <= 10; ++label) {
        TSLSettings::Instance().ProjectData_Google.Brand = static_cast<Brands>(label);
        EXPECT_NE(TSLSettings::GetBrandLogo(), nullptr) << "label " << label;
    }
    TSLSettings::Instance().Platform = static_cast<Platforms>(9);  // label Dunmore
    EXPECT_NE(TSLSettings::GetBrandLogo(), nullptr);
    // Back to Google, since the brand set on the next line belongs to that platform's project
    // data. 40 lies outside the labels 0 to 10 shown above to have a texture.
    TSLSettings::Instance().Platform = Platforms::Google;
    TSLSettings::Instance().ProjectData_Google.Brand = static_cast<Brands>(40);
    EXPECT_EQ(TSLSettings::GetBrandLogo(), nullptr) << "no texture for a label without a name";
}

}  // namespace
}  // namespace tessel
