/*
 * Drives the ad sandbox through the public calls of its ad clients and checks what comes back.
 * Each test builds its own SandboxRun, so config changes and ads on screen are set up afresh.
 * Requests answer through callbacks that write into locals captured by reference, and the test
 * moves time on with Seconds or Frames before reading them. Settings are changed either directly
 * through Set or by an input script attached to the runtime.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputScript.h"
#include "sdk/gma/AppOpenAd.h"
#include "sdk/gma/InterstitialAd.h"
#include "sdk/levelplay/IronSourceAgent.h"
#include "sdk/sandbox/ScriptCommands.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk {
namespace {

// Neither client presents a full-screen ad over another one on screen, its own or the other
// client's: the show fails as the service's does, and works again once the first ad closed.
TEST(Sandbox, NoFullScreenAdOpensOverAnother) {
    test::SandboxRun run;
    std::shared_ptr<gma::InterstitialAd> interstitial;
    std::shared_ptr<gma::AppOpenAd> appOpen;
    gma::InterstitialAd::Load("unit", {}, [&](auto ad, auto) { interstitial = ad; });
    gma::AppOpenAd::Load("unit", {}, [&](auto ad, auto) { appOpen = ad; });
    levelplay::IronSourceAgent& agent = levelplay::IronSource::Agent();
    // Codes are collected in a vector rather than a flag, so the later comparisons check both the
    // code and that exactly one failure arrived.
    std::vector<int> levelPlayFailures;
    agent.interstitialEvents.onAdShowFailedEvent.Add([&](levelplay::IronSourceError error, auto) {
        levelPlayFailures.push_back(error.getCode());
    });
    agent.init("app-key");
    run.Seconds(1.0);
    agent.loadInterstitial();
    run.Seconds(1.0);
    // An assertion that ends the test here keeps the Show calls below from dereferencing an ad
    // pointer that was never filled.
    ASSERT_TRUE(interstitial && appOpen && agent.isInterstitialReady());
    std::vector<int> appOpenFailures;
    appOpen->OnAdFullScreenContentFailed.Add(
        [&](gma::AdError error) { appOpenFailures.push_back(error.GetCode()); });

    // The interstitial has to be on screen before the other two shows are tried, hence the frame
    // and the check between them.
    interstitial->Show();
    run.Frames(1);
    EXPECT_TRUE(run.sandbox().IsFullScreenAdShowing());
    appOpen->Show();
    agent.showInterstitial();
    run.Frames(2);
    EXPECT_EQ(appOpenFailures, std::vector<int>{3});
    EXPECT_EQ(levelPlayFailures, std::vector<int>{1036});
    EXPECT_TRUE(appOpen->CanShowAd()) << "a refused show leaves the ad to show later";

    run.Seconds(2.1);
    ASSERT_TRUE(run.Tap("SandboxFullScreenAd/Close"));
    run.Frames(1);
    EXPECT_FALSE(run.sandbox().IsFullScreenAdShowing());
    agent.showInterstitial();
    run.Frames(2);
    EXPECT_TRUE(run.sandbox().IsFullScreenAdShowing());
    // Still one entry, the refusal from before, so the second show added no failure.
    EXPECT_EQ(levelPlayFailures.size(), 1u);
}

TEST(Sandbox, StartsFromTheShippedConfig) {
    test::SandboxRun run;
    EXPECT_EQ(run.config().gma.appOpen.expiry, 4 * 3600.0);
    EXPECT_TRUE(run.config().cmp.gdprApplies);
}

TEST(Sandbox, SetChangesAFieldByItsPathAndNamesTheFieldItCannotSet) {
    test::SandboxRun run;
    std::string error;
    EXPECT_TRUE(run.sandbox().Set("gma.interstitial.fill", "0.25", error)) << error;
    // 0.25 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(run.config().gma.interstitial.fill, 0.25f);
    EXPECT_TRUE(run.sandbox().Set("tracking.answer", "denied", error)) << error;
    EXPECT_EQ(run.config().tracking.answer, TrackingAnswer::denied);
    EXPECT_TRUE(run.sandbox().Set("cmp.loadError", "offline", error)) << error;
    EXPECT_EQ(run.config().cmp.loadError, "offline");

    struct Case {
        const char* path;
        const char* value;
        const char* mentions;
    };
    const Case bad[] = {{"gma.interstitial.fil", "0", "gma.interstitial.fil: no such setting"},
                        {"gma.interstitial.fill", "lots", "fill"},
                        {"tracking.answer", "maybe", "answer"}};
    for (const Case& c : bad) {
        // Set writes into the same string for each case; clearing it stops an earlier message from
        // satisfying the searches below.
        error.clear();
        EXPECT_FALSE(run.sandbox().Set(c.path, c.value, error)) << c.path;
        EXPECT_NE(error.find("Sandbox/AdsSandbox.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    EXPECT_EQ(run.config().gma.interstitial.fill, 0.25f) << "a refused change leaves the config";
}

TEST(Sandbox, AnswersDueTogetherRunInTheOrderTheyWerePosted) {
    test::SandboxRun run;
    std::vector<int> order;
    // The post due at 0.05 comes third yet runs first, giving 0, then 1, 2, 3 in posting order.
    // The nested post has no delay but still waits for a later frame, so 4 is absent from the
    // first comparison.
    run.sandbox().Post(0.1, [&] {
        order.push_back(1);
        run.sandbox().Post(0.0, [&] { order.push_back(4); });
    });
    run.sandbox().Post(0.1, [&] { order.push_back(2); });
    run.sandbox().Post(0.05, [&] { order.push_back(0); });
    run.sandbox().Post(0.1, [&] { order.push_back(3); });
    while (order.size() < 2) run.Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3})) << "posted during a frame: a later one";
    run.Frames(1);
    EXPECT_EQ(order.back(), 4);
}

TEST(Sandbox, TheScriptTurnsFillOffMidRun) {
    test::SandboxRun run;
    RegisterScriptCommands();
    std::string error;
    auto script = engine::InputScript::Parse("wait 2\nsandbox-set gma.interstitial.fill 0\n",
                                             "fill.script", error);
    ASSERT_TRUE(script) << error;
    script->Attach(*run.runtime);
    int filled = 0;
    int unfilled = 0;
    auto load = [&] {
        gma::InterstitialAd::Load("unit", {}, [&](auto ad, auto) { ++(ad ? filled : unfilled); });
    };
    load();
    // The script waits 2 seconds before setting fill to 0, so the first load is answered with an
    // ad before the change, and the second is requested after it and gets null.
    run.Seconds(2.5);
    load();
    run.Seconds(1.0);
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(unfilled, 1);
}

TEST(Sandbox, AScriptLineWithAnUnknownSettingFails) {
    test::SandboxRun run;
    RegisterScriptCommands();
    std::string error;
    auto script = engine::InputScript::Parse("sandbox-set gma.nothing 1\n", "bad.script", error);
    // Parsing accepts the unknown setting; the failure appears only once the attached script runs
    // the line.
    ASSERT_TRUE(script) << error;
    script->Attach(*run.runtime);
    run.Frames(2);
    ASSERT_TRUE(script->failed());
    EXPECT_NE(script->failures().front().find("gma.nothing: no such setting"), std::string::npos);
}

}  // namespace
}  // namespace sdk
