// The game: parses the command line, opens the content, loads the first scene and runs the frame
// loop until the game quits, the time or frame budget is spent, or the input script is done (and
// a screenshot asked for is taken).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "core/RegisterTypes.h"
#include "engine/app/Application.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/log/PlayerLog.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Graphics.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentSchema.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceScriptCommands.h"
#include "engine/time/Clock.h"
#include "engine/ui/UIScriptCommands.h"
#include "fps/RegisterTypes.h"
#include "fps/ScriptCommands.h"
#include "game/GameScriptCommands.h"
#include "game/RegisterTypes.h"
#include "kit/RegisterTypes.h"
#include "kit/save/TSL_SaveSystem.h"
#include "mediation/RegisterTypes.h"
#include "sdk/RegisterTypes.h"
#include "sdk/sandbox/ScriptCommands.h"

namespace {

// A headless run with nothing to bound it plays this long: enough to see the splash through.
constexpr double kDemoSeconds = 10.0;
// A scripted run ends with its script, or at this limit if the script never settles.
constexpr double kScriptLimitSeconds = 3600.0;

int Fail(const std::string& message) {
    std::fprintf(stderr, "game: %s\n", message.c_str());
    return 2;
}

// A windowed run needs a display and SDL video; without them the game runs headless.
bool VideoWorks() {
    std::string reason;
    if (engine::Graphics::VideoAvailable(reason)) return true;
    engine::Log::Warning("Running headless: {}", reason);
    return false;
}

bool Done(engine::Runtime& runtime, const app::GameOptions& options, double started,
          const engine::InputScript* script) {
    if (runtime.quitRequested()) return true;
    double elapsed = runtime.time().realtimeSinceStartup() - started;
    if (options.frames) return runtime.time().frameCount() >= *options.frames;
    if (options.seconds) return elapsed >= *options.seconds - 1e-9;
    // A screenshot taken later than the script's end is still waited for; taking it quits.
    if (script)
        return (script->finished() && options.screenshotPath.empty()) ||
               elapsed >= kScriptLimitSeconds;
    // A window stays open until the player closes it.
    if (!runtime.headless()) return false;
    return elapsed >= kDemoSeconds - 1e-9;
}

// A content folder holds project.json and scenes/; a bare test fixture may leave out the project
// file and play on the defaults.
bool LooksLikeContent(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "project.json", error) ||
           std::filesystem::is_directory(folder / "scenes", error);
}

// Writes the schema of the content files for the registered types; 2 when the file cannot be
// written.
int DumpSchema(engine::Runtime& runtime, const std::string& path) {
    std::string text = engine::ContentSchema(runtime.types()).dump(2) + "\n";
    if (path.empty()) {
        std::cout << text << std::flush;
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    if (!(out << text)) return Fail("cannot write the schema to '" + path + "'");
    return 0;
}

// Builds the navigation meshes of `scene` and writes each surface's baked file; 2 when the scene
// has none to bake or one cannot be built or written.
int BakeNavMesh(engine::Runtime& runtime, const std::string& scene) {
    if (!runtime.sceneManager().LoadSceneNow(scene)) return 2;
    std::vector<engine::NavMeshSurface*> surfaces =
        runtime.FindObjectsOfType<engine::NavMeshSurface>(true);
    if (surfaces.empty()) return Fail("scene '" + scene + "' has no NavMeshSurface to bake");
    for (engine::NavMeshSurface* surface : surfaces) {
        std::string error;
        if (!surface->Bake(error))
            return Fail("scenes/" + scene + ".json › " + surface->object().path() +
                        " › NavMeshSurface: " + error);
        std::printf("game: baked %s (%d tiles, %d polygons)\n", surface->bakedFilePath().c_str(),
                    surface->navMesh()->tileCount(), surface->navMesh()->polygonCount());
    }
    return 0;
}

void RegisterScriptCommands() {
    engine::RegisterServiceScriptCommands();
    engine::RegisterUIScriptCommands();
    fps::RegisterScriptCommands();
    game::RegisterScriptCommands();
    sdk::RegisterScriptCommands();
    engine::Replay::RegisterCommands();
    // These act on the game directly, not through the input, so a recording keeps their lines.
    for (const char* name : {"look", "sandbox-set", "sandbox-show"})
        engine::InputScript::KeepInRecordings(name);
}

// A recording and its replay compare the game's save record at the end.
std::string SaveFileName() {
    return std::string(tessel::TSL_SaveSystem::kSaveFileName);
}

// Ends the script or replay driving the run; 1 when a check failed or the replay diverged.
int FinishScript(engine::InputScript* script, engine::Replay* replay) {
    int status = 0;
    if (script) {
        script->Finish();
        for (const std::string& failure : script->failures())
            std::fprintf(stderr, "game: %s\n", failure.c_str());
        if (script->failed()) status = 1;
    }
    if (replay && !replay->Finish()) {
        std::fprintf(stderr, "game: %s\n", replay->divergence().c_str());
        status = 1;
    }
    return status;
}

// F9 in the window writes the recording so far into replays/ of the data folder.
// A script's `seed N` fixes the run's random choices, so a scripted windowed run repeats them.
void SeedFromScript(const engine::InputScript& script, engine::Runtime& runtime) {
    for (const auto& arguments : script.ArgumentsOf("seed"))
        if (!arguments.empty())
            runtime.random().Seed(std::strtoull(arguments[0].c_str(), nullptr, 10));
}

void SaveReplayOnF9(engine::Runtime& runtime, engine::ReplayRecorder& recorder) {
    auto held = std::make_shared<bool>(false);
    runtime.AddSystem(engine::FramePhase::EndOfFrame, [&runtime, &recorder, held] {
        bool now = runtime.input().IsKeyHeld("f9");
        if (now && !*held) engine::Log::Info("Replay of this run: {}", recorder.SaveAtEndOfFrame());
        *held = now;
    });
}

int Run(app::GameOptions options) {
    // A schema written to standard output shares it with no info line.
    engine::Log::SetLevel(options.schemaPath ? std::max(options.logLevel, engine::LogLevel::Warning)
                                             : options.logLevel);
    std::string contentDir = options.contentDir.empty() ? QUILLON_CONTENT_DIR : options.contentDir;
    std::error_code error;
    if (!std::filesystem::is_directory(contentDir, error))
        return Fail("content folder '" + contentDir + "' does not exist");
    if (!LooksLikeContent(contentDir))
        return Fail("content folder '" + contentDir + "' has no project.json (nor scenes/)");

    std::unique_ptr<engine::InputScript> loadedScript;
    std::unique_ptr<engine::Replay> replay;
    if (!options.scriptPath.empty() || !options.replayPath.empty()) {
        RegisterScriptCommands();
        std::string scriptError;
        if (!options.replayPath.empty()) {
            replay = engine::Replay::Load(options.replayPath, SaveFileName(), scriptError);
            if (!replay) return Fail(scriptError);
            // The replay stops where the recording did.
            options.frames = replay->frameCount();
        } else {
            loadedScript = engine::InputScript::Load(options.scriptPath, scriptError);
            if (!loadedScript) return Fail(scriptError);
        }
    }
    engine::InputScript* script = replay ? &replay->script() : loadedScript.get();

    bool windowed = !options.headless && !options.schemaPath && options.bakeNavMeshScene.empty() &&
                    VideoWorks();
    engine::Runtime runtime(
        {.headless = !windowed, .contentDir = contentDir, .dataDir = options.dataDir});
    if (!runtime.projectValid()) return 2;
    fps::RegisterTypes(runtime.types());
    sdk::RegisterTypes(runtime.types());
    quillon::shared::RegisterTypes(runtime.types());
    tessel::RegisterTypes(runtime.types());
    switchyard::RegisterTypes(runtime.types());
    game::RegisterTypes(runtime.types());
    if (options.schemaPath) return DumpSchema(runtime, *options.schemaPath);
    if (options.window.size) runtime.graphics().SetHeadlessScreenSize(*options.window.size);
    runtime.graphics().SetSafeAreaInsets(options.safeAreaInsets);
    if (!options.bakeNavMeshScene.empty()) return BakeNavMesh(runtime, options.bakeNavMeshScene);
    if (windowed && !runtime.graphics().OpenWindow(options.window)) return 2;
    if (windowed && options.frameTime)
        runtime.SetClock(engine::MakeHeadlessClock(*options.frameTime));
    runtime.graphics().debugDraw().enabled = options.debugView;
    if (!options.screenshotPath.empty())
        runtime.graphics().RequestScreenshot(options.screenshotPath, options.screenshotAt);
    engine::Application& application = runtime.application();
    engine::PlayerLog playerLog(application.persistentDataPath(), application.companyName(),
                                application.productName());
    engine::Log::Info("{} {} starting in {}", runtime.project().productName,
                      runtime.project().version, contentDir);

    // Both before the first scene loads: its Awake hooks may draw random numbers and log.
    if (replay) replay->Prepare(runtime);
    if (loadedScript) SeedFromScript(*loadedScript, runtime);
    // A window always records, so F9 can keep the play so far; a headless run when asked.
    std::unique_ptr<engine::ReplayRecorder> recorder;
    if (windowed || !options.recordPath.empty()) {
        recorder = std::make_unique<engine::ReplayRecorder>(runtime, SaveFileName());
        recorder->Start();
        if (windowed) SaveReplayOnF9(runtime, *recorder);
    }
    if (!runtime.sceneManager().LoadSceneNow(options.scene)) return 2;
    if (script) script->Attach(runtime);
    double started = runtime.time().realtimeSinceStartup();
    while (!Done(runtime, options, started, script)) runtime.Step();

    if (recorder) recorder->Stop();
    bool recorded = options.recordPath.empty() || recorder->Save(options.recordPath);
    int status = FinishScript(script, replay.get());
    if (!recorded) status = 2;
    // A run asked for a picture fails without one, so a visual check never passes on a stale file.
    if (!options.screenshotPath.empty() && !runtime.graphics().screenshotWritten()) {
        std::fprintf(stderr, "game: no screenshot was written to %s\n",
                     options.screenshotPath.c_str());
        status = 1;
    }
    engine::Log::Info("Stopped after {} frames", runtime.time().frameCount());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseCommandLine({argv + 1, argv + argc}, error);
    if (!options) return Fail(error);
    if (options->help) {
        std::fputs(app::kUsage, stdout);
        return 0;
    }
    return Run(*options);
}
