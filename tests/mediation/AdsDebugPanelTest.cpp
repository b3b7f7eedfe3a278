#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "mediation/debug/AdsDebugPanel.h"
#include "tests/mediation/SwitchyardTestRun.h"

namespace switchyard {
namespace {

using test::Networks;
using test::PlacementNames;
using test::SwitchyardRun;

// The shipped panel template, opened, as a tester sees it.
AdsDebugPanel& OpenAdsDebugPanel(SwitchyardRun& run) {
    auto* source = run.runtime->resources().Load<engine::Template>("Prefabs/UI/AdsDebugPanel");
    EXPECT_NE(source, nullptr);
    auto* panel = engine::Instantiate(*source).GetComponent<AdsDebugPanel>();
    EXPECT_NE(panel, nullptr);
    panel->Open();
    return *panel;
}

std::string AdsDebugText(SwitchyardRun& run, const char* name) {
    engine::Object* found = run.runtime->Find(fmt::format("AdsDebug/Window/Box/{}", name));
    auto* text = found ? found->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : fmt::format("<no text at {}>", name);
}

// Before the core exists the panel says so; once started it shows both networks up, the
// formats that loaded and the settled consent of a player outside the GDPR.
TEST(AdsDebugPanel, ShowsTheStateOfTheCoreItsNetworksAndConsent) {
    SwitchyardRun run;
    run.disabledPlacements = {PlacementNames::AppOpen};
    OpenAdsDebugPanel(run);
    EXPECT_EQ(AdsDebugText(run, "Networks"), "Mediation not created");
    EXPECT_EQ(AdsDebugText(run, "Consent"), "Consent: not started");

    run.StartInitialized();
    ASSERT_TRUE(run.UntilLogged("ADMOB Interstitial Ad Loaded !"));
    run.Seconds(0.1);
    EXPECT_EQ(AdsDebugText(run, "Networks"),
              "Mediation: ready yes (2 of 2 networks)\n"
              "ADMOB: started yes, ready yes\n"
              "MEDIATION: started yes, ready yes");
    EXPECT_NE(AdsDebugText(run, "Formats").find("Interstitial: ready yes, last error none"),
              std::string::npos)
        << AdsDebugText(run, "Formats");
    EXPECT_EQ(AdsDebugText(run, "Consent"),
              "Consent: required no, settled yes\nConsentState 1, TCF string no");
}

// The force buttons set the fill of every sandbox ad format; with no fill the next request
// pass fails and the panel shows when.
TEST(AdsDebugPanel, ForceButtonsSetEveryFormatsFill) {
    SwitchyardRun run({Networks::ADMOB});
    run.disabledPlacements = {PlacementNames::AppOpen};
    OpenAdsDebugPanel(run);
    ASSERT_TRUE(run.Tap("AdsDebug/Window/Box/Buttons/ForceNoFill"));
    const sdk::FormatSandbox* formats[] = {&run.config().gma.appOpen,
                                           &run.config().gma.banner,
                                           &run.config().gma.mrec,
                                           &run.config().gma.interstitial,
                                           &run.config().gma.rewarded,
                                           &run.config().levelplay.banner,
                                           &run.config().levelplay.interstitial,
                                           &run.config().levelplay.rewarded};
    for (const auto* format : formats) EXPECT_EQ(format->fill, 0.0f);

    run.StartInitialized();
    ASSERT_TRUE(run.UntilLogged("Interstitial Ad Failed to load", 1, 10));
    run.Seconds(0.1);
    EXPECT_NE(AdsDebugText(run, "Formats").find("Interstitial: ready no, last error no fill at"),
              std::string::npos)
        << AdsDebugText(run, "Formats");

    ASSERT_TRUE(run.Tap("AdsDebug/Window/Box/Buttons/ForceFill"));
    for (const auto* format : formats) EXPECT_EQ(format->fill, 1.0f);
}

// The panel's rewarded button shows through the game's facade and counts one payment for a show
// watched to its end, none for one closed early.
TEST(AdsDebugPanel, RewardedButtonPaysOncePerWatchedShow) {
    SwitchyardRun run({Networks::ADMOB});
    run.disabledPlacements = {PlacementNames::AppOpen};
    AdsDebugPanel& panel = OpenAdsDebugPanel(run);
    run.StartInitialized();
    ASSERT_TRUE(run.UntilLogged("ADMOB rewarded Ad Loaded !"));

    ASSERT_TRUE(run.Tap("AdsDebug/Window/Box/Buttons/ShowRewarded"));
    ASSERT_TRUE(run.Until([&] { return panel.rewardsPaid() > 0; }));
    ASSERT_TRUE(run.CloseFullScreenAd());
    run.Seconds(1.0);
    EXPECT_EQ(AdsDebugText(run, "Rewards"), "Rewards paid: 1");

    ASSERT_TRUE(run.UntilLogged("ADMOB rewarded Ad Loaded !", 2));
    run.Seconds(2.0);
    ASSERT_TRUE(run.Tap("AdsDebug/Window/Box/Buttons/ShowRewarded"));
    ASSERT_TRUE(run.CloseFullScreenAd());
    run.Seconds(6.0);
    EXPECT_EQ(AdsDebugText(run, "Rewards"), "Rewards paid: 1");
}

}  // namespace
}  // namespace switchyard
