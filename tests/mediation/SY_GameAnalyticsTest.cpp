/*
 * Checks what the analytics component sends to a sandbox client and what it writes to the log.
 * Starting the component hands the current platform's keys from the settings to the client and
 * sends the opening events; after that each operation turns its arguments into recorded events and
 * one log line. The sandbox keeps the events in order, so tests compare whole lists and not single
 * entries. Keys from the backend have to be in the settings before the start, because that is when
 * they are passed on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AdConfig.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "mediation/SYSettings.h"
#include "mediation/analytics/SY_GameAnalytics.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "tests/mediation/SY_PrivacyConsentRun.h"

namespace switchyard {
namespace {

using sdk::gameanalytics::RecordedEvent;
using Events = std::vector<RecordedEvent>;

// Builds the expected record of a design event, which carries its name as the single field.
RecordedEvent Design(std::string name) {
    return {"design", {std::move(name)}};
}

class SY_GameAnalyticsTest : public ::testing::Test {
protected:
    // Returns after Initialize, so the opening events are already recorded when a test gets the
    // reference.
    SY_GameAnalytics& Start() {
        auto& analytics = run.MediationObject().AddComponent<SY_GameAnalytics>();
        analytics.Initialize();
        return analytics;
    }
    // Fetched through the run at each use and not stored, because a restart begins with an empty
    // event list.
    sdk::gameanalytics::SandboxGameAnalytics& client() { return run.sandbox().analytics(); }

    test::MediationSandboxRun run;
};

TEST_F(SY_GameAnalyticsTest, StartUpUsesTheSettingsKeysAndReportsTheFirstOpenOnce) {
    engine::LogCapture capture;
    SY_GameAnalytics& analytics = Start();
    // Stops the test if no keys were passed, since the checks below dereference the result.
    ASSERT_TRUE(client().platform());
    const GameAnalyticsIDs& ids = SYSettings::Instance()->GameAnalyticsIDs_Google;
    EXPECT_EQ(client().platform()->gameKey, ids.GameKey);
    EXPECT_EQ(client().platform()->secretKey, ids.SecretKey);
    EXPECT_EQ(client().events(), (Events{Design("first_open"), Design("app_start")}));
    EXPECT_TRUE(capture.Contains("Switchyard: Initializing GameAnalytics"));
    bool hasTemplate = false;
    for (engine::Transform* child : analytics.transform().children())
        hasTemplate |= child->object().name() == "GameAnalytics";
    EXPECT_TRUE(hasTemplate) << "the client's own object sits under the mediation object";
    // Neither key may appear in any line logged during the start, not even as part of a longer
    // message. The line itself is printed when that fails.
    for (const engine::LogLine& line : capture.Lines()) {
        EXPECT_EQ(line.message.find(ids.SecretKey), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(ids.GameKey), std::string::npos) << line.message;
    }

    // The restart stands for a second launch. That the first open was reported outlasts it, so
    // app_start is the only event this time.
    run.Restart();
    Start();
    EXPECT_EQ(client().events(), Events{Design("app_start")});
}

TEST_F(SY_GameAnalyticsTest, KeysSentByTheBackendReplaceTheAuthoredOnes) {
    quillon::shared::AdIds ids;
    ids.GAGameKey = "backend-game-key";
    ids.GASecretKey = "backend-secret-key";
    // Sent before Start(), as the component reads the keys while initialising. The entry has
    // identifiers but no data block, so keys are accepted without any other configuration.
    SYSettings::SetMediationDataFromServer({{"Google", std::nullopt, ids}});
    Start();
    ASSERT_TRUE(client().platform());
    EXPECT_EQ(client().platform()->gameKey, "backend-game-key");
    EXPECT_EQ(client().platform()->secretKey, "backend-secret-key");
}

struct EventCase {
    const char* call;
    std::function<void(SY_GameAnalytics&)> send;
    // The complete list in sending order; an extra or missing event fails the case.
    Events sent;
    // Given without the "Switchyard: " prefix, which the check adds for every case.
    std::string line;
};

TEST_F(SY_GameAnalyticsTest, EachOperationSendsItsEventsAndWritesItsLine) {
    using A = SY_GameAnalytics;
    // The middle part shared by most of the ad lines. The MREC click line is worded differently
    // and is written out in its case.
    const std::string mediation = " Event -> Ad Network : mediation | Ad Type : ";
    // A "show" sends two design events, one for the format and one with the placement added, such
    // as banner_show and banner_show_generic; the "fail" and "click" cases send just the one with
    // the placement. Progression start labels its value "score", while complete and fail use
    // "progression02". Amounts are written without needless decimals: 250.0f becomes "250" and
    // 2.5f becomes "2.5", in both the event and the line.
    const std::vector<EventCase> cases = {
        {"design",
         [](A& a) { a.GenericDesignEvent("rateus_open"); },
         {Design("rateus_open")},
         "GameAnalytics: Design Event -> Event Name : rateus_open"},
        {"generic start",
         [](A& a) { a.GenericProgressionStart("level_2"); },
         {Design("level_2")},
         "GameAnalytics: Progression Start Event -> Event Name : level_2"},
        {"generic complete",
         [](A& a) { a.GenericProgressionComplete("level_2"); },
         {Design("level_2")},
         "GameAnalytics: Progression Complete Event -> Event Name : level_2"},
        {"generic fail",
         [](A& a) { a.GenericProgressionFail("level_2"); },
         {Design("level_2")},
         "GameAnalytics: Progression Fail Event -> Event Name : level_2"},
        {"start",
         [](A& a) { a.ProgressionStart("level", 3); },
         {{"progression", {"level", "Start", "score", "3"}}},
         "GameAnalytics: Progression Event -> Event Name : level | Value : 3"},
        {"complete",
         [](A& a) { a.ProgressionComplete("level", 3); },
         {{"progression", {"level", "Complete", "progression02", "3"}}},
         "GameAnalytics: Progression Event -> Event Name : level | Value : 3"},
        {"fail",
         [](A& a) { a.ProgressionFail("level", 12); },
         {{"progression", {"level", "Fail", "progression02", "12"}}},
         "GameAnalytics: Progression Event -> Event Name : level | Value : 12"},
        {"added",
         [](A& a) { a.ResourceAddedEvent("coins", 250.0f, "reward", "level_1"); },
         {{"resource", {"coins", "Source", "250", "reward", "level_1"}}},
         "GameAnalytics: Resource Event -> Currency : coins | Amount : 250 | Resource Type : "
         "reward | Item Id : level_1"},
        {"spent",
         [](A& a) { a.ResourceSpentEvent("coins", 2.5f, "weapon", "rifle"); },
         {{"resource", {"coins", "Sink", "2.5", "weapon", "rifle"}}},
         "GameAnalytics: Resource Event -> Currency : coins | Amount : 2.5 | Resource Type : "
         "weapon | Item Id : rifle"},
        {"interstitial show",
         [](A& a) { a.InterstitialEvent("show", "levelcomplete"); },
         {Design("interstitial_show"), Design("interstitial_show_levelcomplete")},
         "GameAnalytics: Ad Show" + mediation + "Interstitial | Ad Placement : levelcomplete"},
        {"interstitial fail",
         [](A& a) { a.InterstitialEvent("fail", "pausescreen"); },
         {Design("interstitial_fail_pausescreen")},
         "GameAnalytics: Ad FailedShow" + mediation + "Interstitial | Ad Placement : pausescreen"},
        {"mrec click",
         [](A& a) { a.MRECEvent("click", "generic"); },
         {Design("mrec_click_generic")},
         "GameAnalytics: Ad Loaded Event -> Ad Network : \"mediation\" | Ad Type : MREC | Ad "
         "Placement : generic"},
        {"banner show",
         [](A& a) { a.BannerEvent("show", "generic"); },
         {Design("banner_show"), Design("banner_show_generic")},
         "GameAnalytics: Ad Show" + mediation + "Banner | Ad Placement : generic"},
        {"app open fail",
         [](A& a) { a.AppOpenEvent("fail", "background"); },
         {Design("appopen_fail_background")},
         "GameAnalytics: Ad FailedShow" + mediation + "AppOpen | Ad Placement : background"},
        {"rewarded show",
         [](A& a) { a.RewardedVideoEvent("show", "freecoins"); },
         {Design("rewardedvideo_show"), Design("rewardedvideo_show_freecoins")},
         "GameAnalytics: Ad Show" + mediation + "RewardedVideo | Ad Placement : freecoins"},
        {"spotlight shown",
         [](A& a) { a.QuillonAdDisplayed("Canyon Drift"); },
         {{"ad", {"Canyon Drift", "Show", "Video", "QuillonAd"}}},
         "GameAnalytics: QuillonAds Event -> App Name : Canyon Drift"},
        {"spotlight tapped",
         [](A& a) { a.QuillonAdClicked("Canyon Drift"); },
         {{"ad", {"Canyon Drift", "Clicked", "Video", "QuillonAd"}}},
         "GameAnalytics: QuillonAds Event -> App Name : Canyon Drift"},
    };
    SY_GameAnalytics& analytics = Start();
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.call);
        // The client keeps adding to one list across the cases. With the two opening events
        // recorded, the first case starts at index 2, and each later one starts where the last
        // ended.
        size_t before = client().events().size();
        // A new capture per case, opened after the start, is what makes the exact count of one
        // line possible.
        engine::LogCapture capture;
        c.send(analytics);
        Events sent(client().events().begin() + static_cast<long>(before), client().events().end());
        EXPECT_EQ(sent, c.sent);
        auto lines = capture.Lines();
        // Must hold before lines[0] is read; with no line that access would be out of range.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, "Switchyard: " + c.line);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    }
}

}  // namespace
}  // namespace switchyard
