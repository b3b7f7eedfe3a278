/*
 * Supplies the common ground for the cross-promotion tests: a loopback server that hands out one
 * video clip, and a fixture that starts the game runtime on a temporary data folder. A test builds
 * campaigns whose video addresses point at the server, passes them to the ads component, then
 * steps frames until the download request has ended. It judges the result from three sides: the
 * files in the data folder, the server's request counts and the component's events. The folder and
 * the server live as long as the test, while each launch replaces the runtime and the component,
 * so a second launch meets what the first one left on disk.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignData.h"
#include "core/JsonHelper.h"
#include "core/RegisterTypes.h"
#include "core/SettingsRelay.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "mediation/RegisterTypes.h"
#include "mediation/crosspromo/SY_QuillonAds.h"
#include "tests/engine/net/LoopbackServer.h"

namespace switchyard::test {

namespace fs = std::filesystem;
using quillon::shared::CampaignData;

// A file that cannot be opened gives an empty string, not an error, so comparing the result with
// the clip also fails when the file does not exist.
inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The backend's file store on loopback: /files/NAME answers with a campaign clip, counting
// requests; a name may be set to fail (status 500) or to break off half-way.
class VideoServer {
public:
    VideoServer() {
        clip = ReadBytes(fs::path(QUILLON_SOURCE_DIR) / "content" / "backend" / "files" /
                         "quillon-golf.mp4");
        // Runs on the server's own threads, hence the lock around the maps that the test thread
        // also uses. The request is counted before the outcome is chosen, so failed and broken-off
        // ones show up in Hits too. A name marked for both failing and breaking fails.
        m_server.http.Get(R"(/files/(.+))", [this](const httplib::Request& request,
                                                   httplib::Response& response) {
            std::string name = request.matches[1];
            std::lock_guard lock(m_mutex);
            ++m_hits[name];
            if (m_failing.count(name)) {
                response.status = 500;
                return;
            }
            if (!m_breaking.count(name)) return response.set_content(clip, "video/mp4");
            std::string body = clip;
            // The full size is announced but only half is sent: the first call, at offset 0,
            // writes half of the clip, and the next one, at a later offset, returns false and ends
            // the transfer. The body is captured by value because the provider runs after this
            // handler has returned.
            response.set_content_provider(body.size(), "video/mp4",
                                          [body](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset > 0) return false;  // break off
                                              sink.write(body.data(), body.size() / 2);
                                              return true;
                                          });
        });
        m_server.Start();
    }
    std::string Url(const std::string& name) const { return m_server.baseUrl() + "/files/" + name; }
    int Hits(const std::string& name) {
        std::lock_guard lock(m_mutex);
        // Looking up a name that was never requested inserts it with a count of 0, which is why
        // this method is not const.
        return m_hits[name];
    }
    void Fail(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_failing[name] = true;
    }
    void Break(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_breaking[name] = true;
    }

    // Filled before the server starts, so that tests can compare a downloaded file with it byte
    // for byte.
    std::string clip;

private:
    engine::test::LoopbackServer m_server;
    std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    std::map<std::string, bool> m_failing, m_breaking;
};

// A data folder that outlives relaunches, and one launch of the game at a time on it: a fresh
// runtime with a SY_QuillonAds on the mediation object, ads switched on, over the game's content
// (for the spotlight panel templates).
class QuillonAdsTest : public ::testing::Test {
protected:
    QuillonAdsTest() {
        static std::atomic<int> counter = 0;
        // The process id keeps parallel test processes apart and the counter keeps the fixtures of
        // one process apart. A folder left by an earlier process with the same id is cleared
        // first.
        data = fs::temp_directory_path() /
               ("quillonads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(data);
        fs::create_directories(data);
        Launch();
    }
    ~QuillonAdsTest() override {
        // The runtime goes first, so that nothing of the game is still running on the folder when
        // it is deleted.
        runtime.reset();
        fs::remove_all(data);
    }

    void Launch() {
        // The old runtime is destroyed before the new one is built, so two never share the data
        // folder. Pointers into the old one, such as a saved ads pointer, are dead from here on.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
            .contentDir = std::string(QUILLON_SOURCE_DIR) + "/content", .dataDir = data.string()});
        quillon::shared::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        quillon::shared::SettingsRelay::SetKitQueries(
            {[this] { return adsEnabled; }, [](auto) { return std::optional<bool>(true); },
             [] { return true; }});
        engine::Object& object = runtime->CreateObject("Switchyard");
        ads = &object.AddComponent<SY_QuillonAds>();
        ads->SpotlightAdLoaded.Add([this] { ++loaded; });
        ads->SpotlightAdShown.Add([this] { ++shown; });
        ads->SpotlightAdHidden.Add([this] { ++hidden; });
        // The counters start again with each launch, whereas the captured log and the server's hit
        // counts run on across launches.
        loaded = shown = hidden = 0;
    }

    // Steps frames until `done` or 10 s of simulated time (downloads are on loopback).
    bool RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            runtime->Step();
        }
        // One last look, for a condition that came true in the 600th step.
        return done();
    }
    // True once the request has ended, whether or not it succeeded: a failed download clears the
    // flag as well. Tests that need the video check for it separately.
    bool Downloaded() {
        return RunUntil([this] { return !ads->isSpotlightRequestInQueue; });
    }

    // With id 11 the title is "Game 11", and the default store address ends in 11.
    CampaignData Campaign(int32_t id, const std::string& video, const std::string& store = "") {
        return CampaignData{id, "Game " + std::to_string(id),
                            store.empty() ? "https://store.example/" + std::to_string(id) : store,
                            video};
    }
    fs::path Cached(int32_t id, const std::string& name) const {
        return data / "quillonads" / std::to_string(id) / name;
    }
    // The campaign file as the game would read it back.
    std::vector<CampaignData> LocalFile() {
        SY_QuillonAds::CampaignDataList list;
        std::string error;
        quillon::shared::JsonHelper::ReadRecord(ReadBytes(data / "CampaignsData.json"), list, error,
                                                "CampaignsData.json");
        return list.CampaignData;
    }

    engine::LogCapture log;
    VideoServer videos;
    fs::path data;
    std::unique_ptr<engine::Runtime> runtime;
    // Owned by the runtime's object and set anew by Launch.
    SY_QuillonAds* ads = nullptr;
    bool adsEnabled = true;
    int loaded = 0, shown = 0, hidden = 0;
};

}  // namespace switchyard::test
