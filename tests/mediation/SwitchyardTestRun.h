#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/RegisterTypes.h"
#include "core/SettingsRelay.h"
#include "core/SharedEnums.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/signal/Signal.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "mediation/RegisterTypes.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "sdk/RegisterTypes.h"
#include "sdk/sandbox/Sandbox.h"

namespace switchyard::test {

using quillon::shared::Networks;
using quillon::shared::PlacementNames;

// A game start on the shipped content (mediation settings, sandbox config, overlays, loader
// templates) with a data folder of its own: the kit's switches as the relay reports them, the
// network priority of the test, consent that settles at once unless the test says otherwise.
class SwitchyardRun {
public:
    explicit SwitchyardRun(std::vector<Networks> priority = {Networks::ADMOB,
                                                             Networks::MEDIATION}) {
        static std::atomic<int> counter = 0;
        m_data =
            std::filesystem::temp_directory_path() /
            ("switchyard-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_data);
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
            .contentDir = QUILLON_SOURCE_DIR "/content", .dataDir = m_data.string()});
        quillon::shared::RegisterTypes(runtime->types());
        sdk::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        InstallKitSwitches();
        SYSettings::Instance()->NetworkPriority = std::move(priority);
        config().cmp.gdprApplies = false;
    }
    ~SwitchyardRun() {
        runtime.reset();
        std::filesystem::remove_all(m_data);
    }

    // Creates the mediation object and hands it the record's ad configurations (none: a first
    // launch without a backend).
    Switchyard& Start(std::optional<std::vector<quillon::shared::AdConfig>> adConfigs = {}) {
        Switchyard& created =
            runtime->CreateObject(Switchyard::kObjectName).AddComponent<Switchyard>();
        created.Initialize(std::move(adConfigs), std::nullopt);
        return created;
    }
    // Start, then frames until every network of the priority list reported ready.
    Switchyard& StartInitialized() {
        Switchyard& started = Start();
        Until([&] { return started.IsInitialized(); });
        return started;
    }

    sdk::AdsSandbox& config() { return sdk::Sandbox::Current().config(); }
    void Seconds(double seconds) { runtime->RunFor(seconds); }
    double now() { return runtime->time().time(); }
    // Frames until `done` holds or `limit` seconds have passed; whether it held.
    bool Until(const std::function<bool()>& done, double limit = 30.0) {
        double end = runtime->time().realtimeSinceStartup() + limit;
        while (!done()) {
            if (runtime->time().realtimeSinceStartup() > end) return false;
            runtime->RunFrames(1);
        }
        return true;
    }
    bool UntilLogged(const std::string& text, size_t count = 1, double limit = 30.0) {
        return Until([&] { return capture.Count(text) >= count; }, limit);
    }

    bool Showing(const std::string& path) {
        engine::Object* found = runtime->Find(path);
        return found && found->activeInHierarchy();
    }
    // Taps the button at `path` as a player would; false when it is not on screen.
    bool Tap(const std::string& path) {
        engine::Object* found = runtime->Find(path);
        auto* button = found ? found->GetComponent<engine::Button>() : nullptr;
        if (!button || !found->activeInHierarchy()) return false;
        button->Press();
        return true;
    }
    // Closes the full-screen test ad once its close button shows.
    bool CloseFullScreenAd() {
        return Until([&] { return Showing("SandboxFullScreenAd/Close"); }) &&
               Tap("SandboxFullScreenAd/Close");
    }
    // The engine's report of the game moving to another scene.
    void ChangeScene() {
        engine::Scene& next = runtime->CreateScene("Next" + std::to_string(m_scenes++));
        runtime->sceneManager().activeSceneChanged.Raise("", next);
    }

    // The kit's ads switch and placements (every placement on unless listed).
    bool adsEnabled = true;
    std::set<PlacementNames> disabledPlacements;

    std::unique_ptr<engine::Runtime> runtime;
    engine::LogCapture capture;

private:
    void InstallKitSwitches() {
        quillon::shared::SettingsRelay::SetKitQueries(
            {[this] { return adsEnabled; },
             [this](PlacementNames name) -> std::optional<bool> {
                 return !disabledPlacements.contains(name);
             },
             [] { return true; }});
    }

    std::filesystem::path m_data;
    int m_scenes = 0;
};

// Counts the raises of a public event for the life of the counter.
class RaiseCount {
public:
    explicit RaiseCount(engine::Signal<>& event)
        : m_connection(engine::Connect(event, [this] { ++m_count; })) {}
    int operator()() const { return m_count; }

private:
    int m_count = 0;
    engine::ScopedConnection m_connection;
};

}  // namespace switchyard::test
