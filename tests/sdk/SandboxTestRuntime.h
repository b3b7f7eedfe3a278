#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "sdk/RegisterTypes.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk::test {

// A runtime on the game's content (the shipped sandbox config and overlay templates) with a
// data folder of its own, removed afterwards.
class SandboxRun {
public:
    SandboxRun() {
        static std::atomic<int> counter = 0;
        m_data = std::filesystem::temp_directory_path() /
                 ("sdk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_data);
        Start();
    }
    ~SandboxRun() {
        runtime.reset();
        std::filesystem::remove_all(m_data);
    }

    // A new runtime on the same data folder: a second launch of the game.
    void Restart() {
        runtime.reset();
        Start();
    }

    Sandbox& sandbox() { return Sandbox::Current(); }
    AdsSandbox& config() { return sandbox().config(); }
    void Frames(int count) { runtime->RunFrames(count); }
    void Seconds(double seconds) { runtime->RunFor(seconds); }

    engine::Object* Find(const std::string& path) { return runtime->Find(path); }
    bool Showing(const std::string& path) {
        engine::Object* found = Find(path);
        return found && found->activeInHierarchy();
    }
    // Taps the button at `path` as a player would; false when it is not on screen.
    bool Tap(const std::string& path) {
        engine::Object* found = Find(path);
        auto* button = found ? found->GetComponent<engine::Button>() : nullptr;
        if (!button || !found->activeInHierarchy()) return false;
        button->Press();
        return true;
    }

    std::unique_ptr<engine::Runtime> runtime;

private:
    void Start() {
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
            .contentDir = QUILLON_SOURCE_DIR "/content", .dataDir = m_data.string()});
        RegisterTypes(runtime->types());
    }

    std::filesystem::path m_data;
};

// The order callbacks arrived in, as words.
using Calls = std::vector<std::string>;

}  // namespace sdk::test
