// The main menu with the spotlight panel playing a campaign clip: the real menu scene in a window,
// the cross-promotion component set up with one campaign whose video it downloads from a
// loopback server, then shown, as the mediation core does once the project record is in.
//   spotlight_shot CONTENT_DIR DATA_DIR SHOT.png
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignData.h"
#include "core/RegisterTypes.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "fps/RegisterTypes.h"
#include "game/RegisterTypes.h"
#include "kit/RegisterTypes.h"
#include "mediation/RegisterTypes.h"
#include "mediation/crosspromo/SY_QuillonAds.h"
#include "sdk/RegisterTypes.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "spotlight_shot: %s\n", message.c_str());
    return 1;
}

std::string ReadClip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool RunUntil(engine::Runtime& runtime, double seconds, const std::function<bool()>& done) {
    double end = runtime.time().realtimeSinceStartup() + seconds;
    while (!done() && runtime.time().realtimeSinceStartup() < end) runtime.Step();
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: spotlight_shot CONTENT_DIR DATA_DIR SHOT.png");
    std::filesystem::path content = argv[1];
    std::filesystem::remove_all(argv[2]);

    engine::test::LoopbackServer server;
    std::string clip = ReadClip(content / "backend/files/quillon-rally.mp4");
    server.http.Get("/files/quillon-rally.mp4", [&clip](const httplib::Request&, httplib::Response& response) {
        response.set_content(clip, "video/mp4");
    });
    server.Start();

    engine::Runtime runtime({.headless = false, .contentDir = content.string(), .dataDir = argv[2]});
    fps::RegisterTypes(runtime.types());
    sdk::RegisterTypes(runtime.types());
    quillon::shared::RegisterTypes(runtime.types());
    tessel::RegisterTypes(runtime.types());
    switchyard::RegisterTypes(runtime.types());
    game::RegisterTypes(runtime.types());
    if (!runtime.graphics().OpenWindow()) return Fail("no window");
    if (!runtime.sceneManager().LoadSceneNow("MainMenu")) return Fail("no main menu");

    engine::Object& host = runtime.CreateObject("CrossPromo");
    runtime.DontDestroyOnLoad(host);
    auto& ads = host.AddComponent<switchyard::SY_QuillonAds>();
    ads.Initialize(std::vector<quillon::shared::CampaignData>{
        {42, "Quillon Rally", "https://store.example/rally", server.baseUrl() + "/files/quillon-rally.mp4"}});
    if (!RunUntil(runtime, 10.0, [&] { return ads.IsSpotlightAdAvailable(); }))
        return Fail("the campaign's video did not arrive");
    // Past the menu's start-up fade, a second into the clip.
    RunUntil(runtime, 1.0, [] { return false; });
    ads.ShowSpotlightAd();
    runtime.graphics().RequestScreenshot(argv[3], runtime.time().realtimeSinceStartup() + 1.0);
    RunUntil(runtime, 3.0, [&] { return runtime.graphics().screenshotWritten(); });
    return runtime.graphics().screenshotWritten() ? 0 : Fail("no screenshot");
}
