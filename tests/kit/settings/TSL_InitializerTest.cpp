/*
 * Runs the start-up request for the project record against a local HTTP server and checks what the
 * initializer does with the answer. Start writes the settings, points the backend address at the
 * given URL and boots a runtime with the mediation object; Launch then adds the initializer, and
 * stepping the runtime moves the request along. Progress is mostly observed through captured log
 * lines, by stepping until a given text has appeared. An answer changes TSLSettings, the shared
 * state and the mediation, while a failed attempt is logged and tried again after a delay. Seen
 * records the requests from the server's side.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "../KitTestRuntime.h"
#include "core/SharedUtils.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequests.h"
#include "kit/settings/TSLSettings.h"
#include "kit/settings/TSL_Initializer.h"
#include "mediation/RegisterTypes.h"
#include "mediation/Switchyard.h"
#include "tests/engine/ScopedEnv.h"
#include "tests/engine/net/LoopbackServer.h"

namespace tessel {
namespace {

using engine::test::StepUntil;
using quillon::shared::PlacementNames;

constexpr const char* kSettings = R"({"type": "TSLSettings", "ProjectID": 42,
    "Platform": "Amazon", "UserSignature": "sig-42", "EnableLogs": true,
    "EnableAdvertisements": true,
    "AdPlacement": [{"Use": true, "PlacementName": "MainMenu"},
                    {"Use": true, "PlacementName": "LevelComplete"}]})";
constexpr const char* kFetched = "Project record fetched from server for Project ID: 42";
constexpr const char* kHandOff = "Initializing Switchyard plugin !";

// What the test's backend saw of the project requests.
struct Seen {
    // The handler runs on the server's thread while the test reads from its own, so both sides
    // lock.
    std::mutex mutex;
    std::vector<std::string> targets, signatures;
    size_t count() {
        std::lock_guard lock(mutex);
        return targets.size();
    }
};

// A game start on a fresh folder: the settings above, version 1.0.3, the mediation object and
// the initializer, sending to `coreUrl`.
struct Start {
    explicit Start(const std::string& coreUrl, const char* settings = kSettings)
        : env("QUILLON_CORE_URL", coreUrl) {
        folder.WriteResource("QuillonGames/Tessel/TSLSettings.json", settings);
        // The temporary stream closes at the end of this statement, so the version is on disk
        // before the runtime starts.
        std::ofstream(folder.content() / "project.json") << R"({"version": "1.0.3"})";
        runtime = folder.Start();
        switchyard::RegisterTypes(runtime->types());
        runtime->CreateObject("Switchyard").AddComponent<switchyard::Switchyard>();
    }
    // Kept apart from the constructor so a test can stop game time first. The timeout is set
    // before the caller steps the runtime.
    TSL_Initializer& Launch(float requestTimeout = 5.0f) {
        auto& initializer = runtime->CreateObject("Initializer").AddComponent<TSL_Initializer>();
        initializer.requestTimeout = requestTimeout;
        return initializer;
    }
    // Counts lines since the start, so waiting for a second attempt means asking for 2, not for
    // one more.
    bool StepUntilLogged(const char* text, size_t count = 1) {
        return StepUntil(*runtime, [&] { return capture.Count(text) >= count; });
    }

    // Member order matters: the environment, log capture and folder are ready before the runtime
    // starts, and they are destroyed after it because destruction runs in reverse.
    engine::test::ScopedEnv env;
    engine::LogCapture capture;
    test::KitFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
};

// Serves `body` with `status` to every project request and notes what it saw.
void ServeProject(engine::test::LoopbackServer& server, Seen& seen, std::string body,
                  int status = 200) {
    // The body is captured by copy because requests arrive after this function has returned; seen
    // is a reference so the test sees what the handler adds.
    server.http.Get("/tsl/project", [&seen, body, status](const httplib::Request& request,
                                                          httplib::Response& response) {
        {
            std::lock_guard lock(seen.mutex);
            seen.targets.push_back(request.target);
            seen.signatures.push_back(request.get_header_value("signature"));
        }
        response.status = status;
        response.set_content(body, "application/json");
    });
    server.Start();
}

std::vector<std::pair<PlacementNames, bool>> Placements() {
    std::vector<std::pair<PlacementNames, bool>> placements;
    for (const AdPlacements& entry : TSLSettings::Instance().AdPlacement)
        placements.emplace_back(entry.PlacementName, entry.Use);
    return placements;
}

TEST(TSL_Initializer, AsksForProject42OnAmazonWithTheSignatureHeader) {
    engine::test::LoopbackServer server;
    Seen seen;
    ServeProject(server, seen, R"({"ProjectConfig": {"IsShowAdsEnabled": true}})");
    Start start(server.baseUrl());
    start.Launch();
    ASSERT_TRUE(start.StepUntilLogged(kFetched)) << "no answer taken";
    std::lock_guard lock(seen.mutex);
    ASSERT_EQ(seen.targets.size(), 1u);
    EXPECT_EQ(seen.targets[0], "/tsl/project?pid=42&platform=Amazon&version=1.0.3");
    EXPECT_EQ(seen.signatures[0], "sig-42");
    EXPECT_EQ(TSL_Initializer::ProjectRequestUrl(),
              server.baseUrl() + "/tsl/project?pid=42&platform=Amazon&version=1.0.3");
    // The signature belongs in the request header and must not turn up in the log.
    for (const engine::LogLine& line : start.capture.Lines())
        EXPECT_EQ(line.message.find("sig-42"), std::string::npos) << line.message;
}

TEST(TSL_Initializer, AnswerSwitchesAndPlacementsTakeEffect) {
    using P = PlacementNames;
    // The two entries of kSettings, expected again when an answer brings an empty placement list.
    const std::vector<std::pair<P, bool>> authored = {{P::MainMenu, true},
                                                      {P::LevelComplete, true}};
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::pair<P, bool>> placements;
        bool ads, testAds;
        const char* logged;
    };
    // Keys match in any letter case, but placement names do not: levelfailed is unknown and falls
    // back to MainMenu, while the numeric text 1 becomes LevelSelection. A non-empty list replaces
    // the authored one, so a single entry for LevelFailed leaves just that. A switch the answer
    // omits ends up off: the empty ProjectConfig turns ads off although kSettings has them on.
    const Case cases[] = {
        {"one placement off",
         R"({"ProjectConfig": {"IsShowAdsEnabled": true, "IsLogsEnabled": true},
            "AdPlacements": [{"IsEnabled": false, "PlacementName": "LevelFailed"}]})",
         {{P::LevelFailed, false}},
         true,
         false,
         "Overriding Ad placements."},
        {"empty placements",
         R"({"ProjectConfig": {"IsShowAdsEnabled": false}, "AdPlacements": []})", authored, false,
         false, "No ad placements found for project id: 42 and platform: Amazon"},
        {"letter case",
         R"({"projectconfig": {"isshowadsenabled": false, "ISTESTADSENABLED": true,
            "islogsenabled": true},
            "adplacements": [{"isenabled": true, "placementname": "LevelComplete"}]})",
         {{P::LevelComplete, true}},
         false,
         true,
         "Overriding Ad placements."},
        {"unknown and numbered names",
         R"({"ProjectConfig": {},
            "AdPlacements": [{"IsEnabled": false, "PlacementName": "levelfailed"},
                             {"IsEnabled": true, "PlacementName": "1"}]})",
         {{P::MainMenu, false}, {P::LevelSelection, true}},
         false,
         false,
         "No campaigns found for project id: 42 and platform: Amazon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LoopbackServer server;
        Seen seen;
        ServeProject(server, seen, c.body);
        Start start(server.baseUrl());
        start.Launch();
        // The answer's switches turn info lines off; the record is applied in the frame of its
        // first line.
        ASSERT_TRUE(start.StepUntilLogged(kFetched));
        EXPECT_TRUE(start.capture.Contains(c.logged));
        EXPECT_EQ(Placements(), c.placements);
        EXPECT_EQ(TSLSettings::IsAdvertisementsEnabled(), c.ads);
        EXPECT_EQ(quillon::shared::SharedUtils::State().TestAds, c.testAds);
        EXPECT_FALSE(start.capture.Contains(TSL_Initializer::kFetchFailed));
    }
}

TEST(TSL_Initializer, AdConfigsAndCampaignsReachTheMediation) {
    engine::test::LoopbackServer server;
    Seen seen;
    ServeProject(server, seen, R"({"ProjectConfig": {}, "AdConfigs": [{"Platform": "Amazon"}],
        "CampaignsData": []})");
    Start start(server.baseUrl());
    start.Launch();
    ASSERT_TRUE(start.StepUntilLogged(kFetched));
    auto* mediation = switchyard::Switchyard::Instance();
    ASSERT_TRUE(mediation->adConfigs().has_value());
    EXPECT_EQ(mediation->adConfigs()->size(), 1u);
    // An empty list is handed over as present and empty, yet it is logged as no campaigns found.
    EXPECT_TRUE(mediation->campaignsData().has_value() && mediation->campaignsData()->empty());
    EXPECT_TRUE(start.capture.Contains("No campaigns found"));
    EXPECT_FALSE(start.capture.Contains("No ad configs found"));
}

// Every failed attempt logs the error, still hands the (empty) record to the mediation, and the
// next attempt goes out 20 s of real time later, also with game time stopped.
TEST(TSL_Initializer, FailedAttemptsRetryEvery20SecondsOfRealTimeWhileGameTimeIsPaused) {
    // Body and status together pick the server: a body is served with its status, no body with 0
    // means a closed port, and no body with -1 a server that never answers.
    struct Case {
        const char* name;
        const char* body;
        int status;
        const char* reason;
    };
    // The reason is a part of the logged error. The first leaves out its initial letter so that
    // either case of connect matches.
    const Case cases[] = {
        {"server down", nullptr, 0, "onnect"},
        {"status 500", R"({"error": "boom"})", 500, "500"},
        {"malformed body", R"({"ProjectConfig": {"IsShowAdsEnabled": tru)", 200, "malformed JSON"},
        {"no ProjectConfig", R"({"AdPlacements": []})", 200, "no ProjectConfig"},
        {"never answers", nullptr, -1, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LoopbackServer server;
        engine::test::SilentServer silent;
        Seen seen;
        std::string url = engine::test::ClosedPortUrl();
        if (c.body) {
            ServeProject(server, seen, c.body, c.status);
            url = server.baseUrl();
        } else if (c.status < 0) {
            url = silent.baseUrl();
        }
        Start start(url);
        start.runtime->time().SetTimeScale(0.0);
        // A short timeout keeps the silent server's case from waiting the default 5 s per attempt.
        start.Launch(0.5f);
        engine::Time& time = start.runtime->time();
        // Two rounds show that the retry repeats. Each waits for the failure line, then steps
        // until a request is under way again and compares the real time between the two with
        // kRetryDelay.
        for (size_t attempt = 1; attempt <= 2; ++attempt) {
            ASSERT_TRUE(start.StepUntilLogged(TSL_Initializer::kFetchFailed, attempt)) << "a hang";
            EXPECT_EQ(start.capture.Count(kHandOff), attempt) << "one hand-off per attempt";
            double failedAt = time.realtimeSinceStartup();
            ASSERT_TRUE(StepUntil(
                *start.runtime, [&] { return start.runtime->web().active() > 0; }, 10.0));
            EXPECT_NEAR(time.realtimeSinceStartup() - failedAt, TSL_Initializer::kRetryDelay, 0.05);
        }
        // Ends up holding the most recent failure line, since later matches overwrite earlier
        // ones.
        std::string line;
        for (const engine::LogLine& logged : start.capture.Lines())
            if (logged.message.find(TSL_Initializer::kFetchFailed) != std::string::npos)
                line = logged.message;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(line.find("Tessel: "), 0u) << line;
        EXPECT_FALSE(switchyard::Switchyard::Instance()->adConfigs().has_value());
        EXPECT_EQ(time.time(), 0.0) << "game time stood still throughout";
    }
}

TEST(TSL_Initializer, NoProjectNumberNeverSendsAnything) {
    engine::test::LoopbackServer server;
    Seen seen;
    ServeProject(server, seen, R"({"ProjectConfig": {}})");
    std::string settings = kSettings;
    // The first 42 in the text is the ProjectID, so the signature sig-42 stays as it is.
    settings.replace(settings.find("42"), 2, "-1");
    Start start(server.baseUrl(), settings.c_str());
    start.Launch();
    // Long enough for two retry delays of 20 s, so a request sent late would be noticed.
    start.runtime->RunFor(45.0);
    EXPECT_EQ(seen.count(), 0u);
    EXPECT_EQ(start.capture.Count(TSL_Initializer::kNoProjectId), 1u);
    EXPECT_FALSE(start.capture.Contains(kHandOff));
}

// However many attempts hand the record over, one app-open load failure raises OnInitComplete
// once.
TEST(TSL_Initializer, AnAppOpenLoadFailureRaisesOnInitCompleteOnce) {
    Start start(engine::test::ClosedPortUrl());
    TSL_Initializer& initializer = start.Launch(0.5f);
    int raised = 0;
    initializer.OnInitComplete.AddListener([&] { ++raised; });
    // Waits for two hand-offs before raising the event: if each of them added its own listener,
    // raised would be 2.
    ASSERT_TRUE(start.StepUntilLogged(kHandOff, 2));
    switchyard::Switchyard::Events().OnAppOpenLoadFailedEvent.Raise();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace tessel
