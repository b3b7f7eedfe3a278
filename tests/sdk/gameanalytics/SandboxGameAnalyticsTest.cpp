/*
 * Drives the analytics client inside a sandbox run and checks what it records, logs and answers.
 * Event tests hand keys to the settings, call Initialize, send events and compare the sandbox's
 * recorded list with the expected one. Tracking tests pass a listener to
 * RequestTrackingAuthorization, advance the run and look at which callback fired, either from a
 * configured answer or from a tap on the prompt. A test builds its SandboxRun before it touches
 * the client, because the static GameAnalytics calls act on the sandbox of that run.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "sdk/gameanalytics/GameAnalytics.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "sdk/gameanalytics/Settings.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk::gameanalytics {
namespace {

using test::Calls;

// The platform index follows the order of the AddPlatform calls: the iPhone entry is 0 and Android
// is 1. Both keys go to index 1, the entry the sandbox client reads, so swapping the two
// AddPlatform calls would leave Android without keys.
void GiveKeys(const std::string& gameKey, const std::string& secretKey) {
    Settings& settings = GameAnalytics::SettingsGA();
    settings.AddPlatform(RuntimePlatform::IPhonePlayer);
    settings.AddPlatform(RuntimePlatform::Android);
    settings.UpdateGameKey(1, gameKey);
    settings.UpdateSecretKey(1, secretKey);
}

const std::vector<RecordedEvent>& Recorded(test::SandboxRun& run) {
    return run.sandbox().analytics().events();
}

TEST(SandboxGameAnalytics, EventsAreRecordedInOrderWithTheirArgumentsOnceStarted) {
    test::SandboxRun run;
    engine::LogCapture log;
    // Sent before Initialize on purpose: the client drops the event with a log line instead of
    // holding it until the start, so it has no entry in the expected list.
    GameAnalytics::NewDesignEvent("too_early");
    EXPECT_TRUE(log.Contains("design event dropped: the client is not started"));
    GiveKeys("game-key-7f3a", "secret-key-91bc");
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("app_start");
    // The type of the last argument picks the overload. The number 3 is recorded as a "score",
    // while the string "3" on the next call is recorded as "progression02".
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "level", 3);
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "level", "3");
    GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", 12.5f, "weapon", "rifle");
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Video, "QuillonAd", "Harrowgate");
    GameAnalytics::NewDesignEvent("");
    // Three design events are sent but only one is expected here. The recorded argument order also
    // differs from the call order: the ad entry starts with the placement "Harrowgate" and ends
    // with the network "QuillonAd".
    const std::vector<RecordedEvent> expected = {
        {"design", {"app_start"}},
        {"progression", {"level", "Start", "score", "3"}},
        {"progression", {"level", "Complete", "progression02", "3"}},
        {"resource", {"coins", "Sink", "12.5", "weapon", "rifle"}},
        {"ad", {"Harrowgate", "Show", "Video", "QuillonAd"}},
    };
    EXPECT_EQ(Recorded(run), expected);
    ASSERT_TRUE(run.sandbox().analytics().platform());
    EXPECT_EQ(run.sandbox().analytics().platform()->gameKey, "game-key-7f3a");
    // Neither key may appear in a log line, whichever step wrote it.
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.message.find("game-key-7f3a"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("secret-key-91bc"), std::string::npos) << line.message;
    }
}

TEST(SandboxGameAnalytics, WithoutKeysForThePlatformTheClientDoesNotStart) {
    test::SandboxRun run;
    engine::LogCapture log;
    GiveKeys("game-key", "");
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("app_start");
    EXPECT_FALSE(GameAnalytics::Client().IsInitialized());
    EXPECT_TRUE(Recorded(run).empty());
    EXPECT_TRUE(log.Contains("no game key and secret key for the Android platform"));
}

// Records which tracking answer reached the listener.
TrackingAuthorizationListener Listener(Calls& calls) {
    // The callbacks are matched by position, so their order must follow the fields of the
    // listener. They hold `calls` by reference, so it has to live until the answer has come.
    return {[&calls] { calls.push_back("not determined"); },
            [&calls] { calls.push_back("restricted"); }, [&calls] { calls.push_back("denied"); },
            [&calls] { calls.push_back("authorized"); }};
}

TEST(SandboxGameAnalytics, TheTrackingRequestAnswersAsConfiguredAfterItsLatency) {
    const std::pair<TrackingAnswer, const char*> cases[] = {
        {TrackingAnswer::authorized, "authorized"},
        {TrackingAnswer::denied, "denied"},
        {TrackingAnswer::restricted, "restricted"},
        {TrackingAnswer::notDetermined, "not determined"},
    };
    for (const auto& [answer, callback] : cases) {
        test::SandboxRun run;
        run.config().tracking.answer = answer;
        Calls calls;
        GameAnalytics::RequestTrackingAuthorization(Listener(calls));
        // One frame is shorter than the latency, so nothing has answered yet; the further 0.3 s is
        // enough.
        run.Frames(1);
        EXPECT_TRUE(calls.empty());
        run.Seconds(0.3);
        EXPECT_EQ(calls, Calls{callback});
        // A configured answer is given without the prompt being shown.
        EXPECT_FALSE(run.Find("SandboxTrackingPrompt"));
    }
}

TEST(SandboxGameAnalytics, ThePromptedPlayersAnswerStandsForLaterRequests) {
    test::SandboxRun run;
    Calls calls;
    GameAnalytics::RequestTrackingAuthorization(Listener(calls));
    run.Seconds(1.0);
    EXPECT_TRUE(calls.empty()) << "the dialog waits for the player";
    ASSERT_TRUE(run.Tap("SandboxTrackingPrompt/Panel/AskNotToTrack"));
    run.Frames(2);
    EXPECT_EQ(calls, Calls{"denied"});
    EXPECT_FALSE(run.Find("SandboxTrackingPrompt"));
    // No tap follows this request. The second "denied" comes from the answer the player gave
    // before, and the prompt stays away.
    GameAnalytics::RequestTrackingAuthorization(Listener(calls));
    run.Seconds(0.3);
    EXPECT_EQ(calls, (Calls{"denied", "denied"}));
    EXPECT_FALSE(run.Find("SandboxTrackingPrompt"));
}

TEST(SandboxGameAnalytics, AllowOnThePromptAuthorizes) {
    test::SandboxRun run;
    Calls calls;
    GameAnalytics::RequestTrackingAuthorization(Listener(calls));
    run.Frames(1);
    ASSERT_TRUE(run.Tap("SandboxTrackingPrompt/Panel/Allow"));
    run.Frames(2);
    EXPECT_EQ(calls, Calls{"authorized"});
}

}  // namespace
}  // namespace sdk::gameanalytics
