/*
 * Measures how long it takes to load a recorded play session and play it back to its last frame.
 * The session is made once, outside the timed loop: synthetic mouse, key and axis input drives a
 * small walker arena while a recorder runs, and the result is saved as a script in a temporary
 * directory. Each iteration then loads that script, builds the same arena in a new runtime, runs
 * the recorded frames and fails the benchmark if the outcome diverges.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiveMinutes = 5 * 60 * 60;  // frames at 60 fps

// A player that walks with the Horizontal axis and turns with the mouse, logging each jump.
class BenchWalker : public engine::Component {
protected:
    void Update() override {
        engine::Input& input = engine::runtime().input();
        glm::vec3 at = transform().position();
        at.x += input.GetAxis("Horizontal") * float(engine::time().deltaTime());
        at.z += input.GetAxis("Mouse X") * 0.001f;
        transform().SetPosition(at);
        if (input.GetButtonDown("Jump")) engine::Log::Info("Jumped at {:.3f}", at.x);
    }
};

// Recording and replay both build their arena here, so a change to the bindings or the walker
// reaches both runs alike.
void LoadWalkerArena(engine::Runtime& runtime) {
    engine::InputBinding horizontal{.name = "Horizontal"};
    engine::InputBinding mouseX{.name = "Mouse X", .mouseAxis = "x"};
    engine::InputBinding jump{.name = "Jump", .positiveKeys = {"space"}};
    runtime.input().Configure({horizontal, mouseX}, {jump});
    engine::Object& walker = runtime.CreateObject("Walker");
    walker.SetTag("Player");
    walker.AddComponent<BenchWalker>();
}

// Five minutes of play as a window feeds it: mouse motion every frame, a key now and then.
fs::path RecordFiveMinutes() {
    // The process id keeps benchmark processes running at the same time out of each other's
    // directories.
    fs::path dir = fs::temp_directory_path() / ("replay-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    engine::Runtime runtime({.dataDir = (dir / "data").string()});
    engine::ReplayRecorder recorder(runtime, "");
    recorder.Start();
    LoadWalkerArena(runtime);
    for (int frame = 0; frame < kFiveMinutes; ++frame) {
        runtime.input().FeedMouse(std::sin(float(frame) * 0.05f) * 4.0f, 1.0f, 0.0f);
        // Press and release alternate: frame 0 feeds a press, 90 a release, 180 the next press,
        // which makes 100 presses in 18 000 frames.
        if (frame % 90 == 0) runtime.input().FeedKey("space", frame % 180 == 0);
        // Frame 0 feeds 1, frame 600 feeds -1 and frame 1200 feeds 1 again, so the walker turns
        // back every ten seconds instead of drifting off.
        if (frame % 600 == 0) runtime.input().FeedAxis("Horizontal", frame % 1200 ? -1.0f : 1.0f);
        runtime.Step();
    }
    recorder.Stop();
    recorder.Save((dir / "five-minutes.script").string());
    return dir;
}

// Loading and replaying a five-minute recording headless, compared at the end (target: < 5 s).
void BM_ReplayFiveMinutes(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Replay::RegisterCommands();
    fs::path dir = RecordFiveMinutes();
    for (auto _ : state) {
        std::string error;
        auto replay = engine::Replay::Load((dir / "five-minutes.script").string(), "", error);
        if (!replay) return state.SkipWithError(error.c_str());
        engine::Runtime runtime({.dataDir = (dir / "replayed").string()});
        // Comes before the arena is loaded, as Start does when recording, so the walker is created
        // at the same point of both runs.
        replay->Prepare(runtime);
        LoadWalkerArena(runtime);
        replay->script().Attach(runtime);
        runtime.RunFrames(int(replay->frameCount()));
        replay->script().Finish();
        if (!replay->Finish()) return state.SkipWithError(replay->divergence().c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ReplayFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
