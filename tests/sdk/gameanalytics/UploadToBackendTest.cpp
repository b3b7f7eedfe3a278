/*
 * Runs the sandbox analytics client against a real backend server in the same process and checks
 * that the events of a session arrive there. DemoBackend opens a temporary database, seeds it, and
 * serves it on its own thread. The test points the client's collector at that server, starts the
 * client with the shipped keys, sends events and lets the run advance. It then reads the result
 * through the backend's admin command, so upload, storage and listing are covered together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "backend/RegisterTypes.h"
#include "backend/admin/AdminCommands.h"
#include "backend/http/BackendServer.h"
#include "backend/seed/Seed.h"
#include "backend/storage/Storage.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/gameanalytics/GameAnalytics.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk::gameanalytics {
namespace {

// The game's analytics keys for the desktop build (it stands in for the Google Play one), from
// the mediation settings asset it ships with.
std::pair<std::string, std::string> ShippedGoogleKeys() {
    // The path starts from the source directory set at build time, so the working directory does
    // not matter. A missing file makes the parse throw, and a missing key makes `at` throw, so the
    // test fails here and not later with empty keys.
    std::ifstream file(QUILLON_SOURCE_DIR
                       "/content/resources/QuillonGames/Switchyard/SYSettings.json");
    nlohmann::json settings = nlohmann::json::parse(file);
    const nlohmann::json& ids = settings.at("GameAnalyticsIDs_Google");
    return {ids.at("GameKey"), ids.at("SecretKey")};
}

// The real backend on a free loopback port over a fresh SQLite file with the demo seed.
class DemoBackend {
public:
    // The order matters: the types are registered before the storage and the seed use them, the
    // projects are saved before the server takes requests, and the port is bound before the
    // serving thread starts. The constructor returns once the server reports that it is serving.
    // Failures are EXPECTs because a constructor cannot use the fatal ASSERT forms.
    DemoBackend() {
        backend::RegisterTypes(m_types);
        std::filesystem::remove(m_database);
        m_storage = backend::Storage::Open(m_database.string(), m_types);
        std::string error;
        std::optional<backend::Seed> seed =
            backend::Seed::Load(QUILLON_SOURCE_DIR "/content/backend/seed.json", m_types, error);
        EXPECT_TRUE(seed) << error;
        if (seed)
            for (const backend::SeedProject& project : seed->Projects)
                m_storage->SaveProject(project);
        backend::ServerOptions options;
        // Port 0 lets the system choose a free port; Bind returns the chosen one, which url()
        // needs.
        options.port = 0;
        options.threads = 2;
        options.log = m_log.get();
        m_server = std::make_unique<backend::BackendServer>(*m_storage, m_types, options);
        m_port = m_server->Bind(error);
        EXPECT_GT(m_port, 0) << error;
        m_serving = std::thread([this] { m_server->Serve(); });
        while (!m_server->IsServing()) std::this_thread::yield();
    }
    // Stop lets Serve return so that the thread can be joined; destroying a joinable std::thread
    // would end the process. The storage is closed before its files are deleted, including the
    // "-wal" and "-shm" files SQLite may keep beside the database.
    ~DemoBackend() {
        m_server->Stop();
        m_serving.join();
        m_storage.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(m_database.string() + suffix);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Runs the command on the storage the server is using, not over HTTP. A non-zero result fails
    // the test with the command's error output.
    std::string Admin(const std::vector<std::string>& words) {
        std::ostringstream out, err;
        EXPECT_EQ(backend::AdminCommands::Run(words, *m_storage, out, err), 0) << err.str();
        return out.str();
    }

private:
    std::filesystem::path m_database = std::filesystem::temp_directory_path() /
                                       ("upload-" + std::to_string(::getpid()) + ".sqlite");
    engine::TypeRegistry m_types;
    std::unique_ptr<backend::Storage> m_storage;
    // Declared before m_server, so it is destroyed after it: the server is given only the raw FILE
    // pointer.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> m_log{std::tmpfile(), &std::fclose};
    std::unique_ptr<backend::BackendServer> m_server;
    std::thread m_serving;
    int m_port = 0;
};

// The sandbox client with the game's shipped keys, against the demo backend: the session's
// events are what `backend events list` shows for the game key.
TEST(UploadToBackend, ASessionsEventsAreListedByTheBackend) {
    // Declared before the run, so the server is still up while the run is torn down.
    DemoBackend backend;
    test::SandboxRun run;
    auto [gameKey, secretKey] = ShippedGoogleKeys();
    Settings& settings = GameAnalytics::SettingsGA();
    settings.AddPlatform(RuntimePlatform::Android);
    settings.UpdateGameKey(0, gameKey);
    settings.UpdateSecretKey(0, secretKey);
    run.sandbox().analytics().collector().url = backend.url();
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("app_start");
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "level", 1);
    GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", 100, "reward", "level");
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Video, "QuillonAd", "Quillon Rally");
    run.Seconds(3.0);

    std::string listed = backend.Admin({"events", "list", "--game", gameKey});
    // The listing joins event parts with colons, so the resource call becomes
    // "Source:coins:reward:level". The "user" line has no matching call above; the client adds
    // that event itself.
    for (const char* line :
         {" user - user ", " design app_start user ", " progression Start:level user ",
          " resource Source:coins:reward:level user ", " ads - user "})
        EXPECT_NE(listed.find(" game " + gameKey + std::string(line)), std::string::npos)
            << line << "\n"
            << listed;
    // An empty queue shows that no event is still waiting to be uploaded.
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 0);
}

}  // namespace
}  // namespace sdk::gameanalytics
