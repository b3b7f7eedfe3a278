#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/RegisterTypes.h"
#include "core/SettingsRelay.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "mediation/AdsManager.h"
#include "mediation/RegisterTypes.h"
#include "mediation/Switchyard.h"

namespace switchyard {
namespace {

using quillon::shared::PlacementNames;
using quillon::shared::SettingsRelay;

// The kit's switches as the facade sees them: MainMenu and LevelFailed on, PauseScreen off,
// FreeCoins not defined.
struct KitSwitches {
    bool ads = true;
    bool crossPromo = true;
};

// Each query captures its switch by value, so the argument may be a temporary. Calling this again
// replaces the earlier answers, which lets a test change a switch midway.
void InstallKit(const KitSwitches& kit) {
    SettingsRelay::SetKitQueries({[ads = kit.ads] { return ads; },
                                  [](PlacementNames name) -> std::optional<bool> {
                                      // An empty optional means the placement is not defined,
                                      // while false means it is defined but switched off. ShowAds
                                      // returns false only for the first, so the two must stay
                                      // distinct.
                                      switch (name) {
                                          case PlacementNames::MainMenu:
                                          case PlacementNames::LevelFailed:
                                              return true;
                                          case PlacementNames::PauseScreen:
                                              return false;
                                          default:
                                              return std::nullopt;
                                      }
                                  },
                                  [promo = kit.crossPromo] { return promo; }});
}

class AdsManagerTest : public ::testing::Test {
protected:
    // The kit queries are static and outlive a test, so they are installed afresh each time; one
    // test below empties them. Types are registered before any test adds a component.
    void SetUp() override {
        runtime = std::make_unique<engine::Runtime>(
            engine::RuntimeOptions{.dataDir = std::filesystem::temp_directory_path().string()});
        quillon::shared::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        InstallKit({});
    }
    // Adds the core without calling Initialize, so it exists but does not count as started. The
    // runtime owns it and the reference must not outlive the runtime.
    Switchyard& CreateCore() {
        return runtime->CreateObject(Switchyard::kObjectName).AddComponent<Switchyard>();
    }

    std::unique_ptr<engine::Runtime> runtime;
};

// The result and the log line are separate because several different refusals return true.
struct PlacementCase {
    PlacementNames placement;
    bool adsEnabled;
    bool result;
    const char* line;
};

TEST_F(AdsManagerTest, PlacementResultsTellOnlyWhetherThePlacementIsDefined) {
    CreateCore();
    const std::vector<PlacementCase> cases = {
        {PlacementNames::FreeCoins, true, false,
         "Tessel: Placement not defined for FreeCoins in TSLSettings !"},
        {PlacementNames::LevelFailed, false, true, "Tessel: Ads are turned off for this Project !"},
        {PlacementNames::PauseScreen, true, true,
         "Tessel: Ads are turned off for this Placement !"},
        // Defined and switched on, but the core has not started: dropped after the warning.
        {PlacementNames::MainMenu, true, true, "Tessel: Instance Not Available !"},
    };
    // The rows follow the order of the checks: placement defined, ads on for the project,
    // placement on, core started. LevelFailed with ads off stops at the second and still returns
    // true, as the placement is defined.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.line);
        InstallKit({.ads = c.adsEnabled});
        engine::LogCapture capture;
        EXPECT_EQ(AdsManager::ShowAds(c.placement), c.result);
        EXPECT_TRUE(capture.Contains(c.line));
        EXPECT_FALSE(capture.Contains("Show Advertisement Called"));
        EXPECT_FALSE(capture.Contains("Interstitial ("));
    }
}

TEST_F(AdsManagerTest, WithoutKitSettingsNoPlacementIsDefined) {
    // Removes the answers SetUp installed, so even MainMenu, which is normally on, counts as
    // undefined.
    SettingsRelay::SetKitQueries({});
    engine::LogCapture capture;
    EXPECT_FALSE(AdsManager::ShowAds(PlacementNames::MainMenu));
    EXPECT_TRUE(capture.Contains("Placement not defined for MainMenu in TSLSettings !"));
}

TEST_F(AdsManagerTest, EveryShowAndHideIsDroppedBeforeStartUp) {
    // The lambdas capture nothing, so they convert to plain function pointers. ShowAdvertisement
    // is given the switched-off PauseScreen, yet the line expected is about the instance: this
    // call does not report the placement's switch as ShowAds does.
    const std::vector<std::pair<const char*, void (*)()>> calls = {
        {"ShowAdvertisement", [] { AdsManager::ShowAdvertisement(PlacementNames::PauseScreen); }},
        {"ShowBanner", [] { AdsManager::ShowBanner(); }},
        {"HideBanner", [] { AdsManager::HideBanner(); }},
        {"ShowMRECBanner", [] { AdsManager::ShowMRECBanner(); }},
        {"HideMRECBanner", [] { AdsManager::HideMRECBanner(); }},
        {"ShowRewardedVideo", [] { AdsManager::ShowRewardedVideo("FreeCoins"); }},
        {"ShowSpotlightVideo", [] { AdsManager::ShowSpotlightVideo(); }},
        {"HideSpotlightVideo", [] { AdsManager::HideSpotlightVideo(); }},
    };
    // No core at all: the line comes from the mediation side, as information.
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        engine::LogCapture capture;
        call();
        auto lines = capture.Lines();
        // Exactly one line is required, which rules out further messages and also makes reading
        // lines[0] valid.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, "Switchyard: Instance Not Available !");
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    }
    // A core that has not finished starting: the kit's warning, and nothing reaches the core.
    Switchyard& core = CreateCore();
    // The second half means something only while the core exists but has not started; the expected
    // prefix and level differ from the case without a core.
    ASSERT_FALSE(core.IsInitialized());
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        engine::LogCapture capture;
        call();
        auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, "Tessel: Instance Not Available !");
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    }
    EXPECT_FALSE(AdsManager::IsSYAvailable());
}

TEST_F(AdsManagerTest, SpotlightCallsAreSilentWithCrossPromotionOff) {
    CreateCore();
    InstallKit({.crossPromo = false});
    engine::LogCapture capture;
    AdsManager::ShowSpotlightVideo();
    AdsManager::HideSpotlightVideo();
    // The same two calls with cross promotion on log a warning for an unstarted core, so silence
    // here shows that the switch is checked before the core.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(AdsManagerTest, RewardedAvailabilityNeedsNoStartedCore) {
    engine::LogCapture capture;
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    CreateCore();
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    // The text is matched without its prefix, so it covers both the kit's and the mediation side's
    // version of the line, for the calls before and after the core is created.
    EXPECT_FALSE(capture.Contains("Instance Not Available"));
}

TEST_F(AdsManagerTest, BackgroundAdsPauseOnAnyCoreAndResumeAfterTwoRealSeconds) {
    AdsManager::PauseBackgroundAds();  // no core: nothing to do, nothing logged
    Switchyard& core = CreateCore();
    AdsManager::PauseBackgroundAds();
    EXPECT_TRUE(core.AreBackgroundAdsPaused());

    // Real time: a paused game still lets the resume through.
    runtime->time().SetTimeScale(0.0);
    AdsManager::ResumeBackgroundAds();
    // 1.9 seconds falls just short of the two-second delay, and the further 0.2 brings the total
    // to 2.1, just past it. With the time scale at zero, a delay counted in game time would never
    // end.
    runtime->RunFor(1.9);
    EXPECT_TRUE(core.AreBackgroundAdsPaused());
    runtime->RunFor(0.2);
    EXPECT_FALSE(core.AreBackgroundAdsPaused());
}

TEST_F(AdsManagerTest, ASecondCoreRemovesItselfAndInitializeKeepsTheLatestLists) {
    Switchyard& core = CreateCore();
    runtime->CreateObject("Another").AddComponent<Switchyard>();
    // The step lets the second core remove itself before the instances are counted. The first one
    // must remain the instance.
    runtime->Step();
    EXPECT_EQ(Switchyard::Instance(), &core);
    EXPECT_EQ(runtime->FindObjectsOfType<Switchyard>(true).size(), 1u);

    engine::LogCapture capture;
    core.Initialize(std::nullopt, std::nullopt);
    // The second call carries two default configs where the first had none, so a size of 2 shows
    // the later list replaced the earlier. Both calls log, and the core is still not initialized
    // since no time has run after them.
    core.Initialize(std::vector<quillon::shared::AdConfig>(2), std::nullopt);
    EXPECT_EQ(capture.Count("Switchyard: Initializing Switchyard plugin !"), 2u);
    ASSERT_TRUE(core.adConfigs());
    EXPECT_EQ(core.adConfigs()->size(), 2u);
    EXPECT_FALSE(core.campaignsData());
    EXPECT_FALSE(core.IsInitialized());
}

}  // namespace
}  // namespace switchyard
