#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../KitTestRuntime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "kit/game/GameManager.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/RegisterTypes.h"

namespace tessel::test {

// A runtime on a copy of the game's project file and resources (templates, mixer, sounds,
// settings assets) with scenes written by the test, a fresh data folder, and the log captured.
class SceneFlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(QUILLON_SOURCE_DIR) / "content";
        fs::copy(source / "project.json", folder.content() / "project.json");
        fs::copy(source / "resources", folder.content() / "resources",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(folder.content() / "scenes");
        WriteScene("A", R"({"objects": [{"name": "InA"}]})");
        WriteScene("B", R"({"objects": [{"name": "InB"}]})");
        WriteScene("C", R"({"objects": [{"name": "InC"}]})");
        log = std::make_shared<engine::MemorySink>();
        engine::Log::AddSink(log);
        engine::Log::SetConsoleEnabled(false);
        Restart();
    }

    // A fresh runtime on the same folder (for each row of a table), recording the scenes loaded.
    void Restart() {
        runtime.reset();
        runtime = folder.Start();
        switchyard::RegisterTypes(runtime->types());
        loaded.clear();
        m_loads = engine::Connect(runtime->sceneManager().sceneLoaded,
                                  [this](engine::Scene& scene, engine::LoadSceneMode) {
                                      loaded.push_back(scene.name());
                                  });
    }

    void TearDown() override {
        m_loads.Disconnect();
        runtime.reset();
        engine::Log::RemoveSink(log);
        engine::Log::SetConsoleEnabled(true);
    }

    void WriteScene(const std::string& name, const std::string& json) const {
        std::ofstream(folder.content() / "scenes" / (name + ".json"), std::ios::binary) << json;
    }
    // Copies a scene of the game's content.
    void UseGameScene(const std::string& name) const {
        std::filesystem::copy(
            std::filesystem::path(QUILLON_SOURCE_DIR) / "content/scenes" / (name + ".json"),
            folder.content() / "scenes" / (name + ".json"),
            std::filesystem::copy_options::overwrite_existing);
    }

    // Loads `scene` at once and creates the game manager (and with it the fade overlay).
    FadeSystem& StartIn(const std::string& scene) {
        EXPECT_TRUE(runtime->sceneManager().LoadSceneNow(scene));
        GameManager::Instance();
        FadeSystem* fade = FadeSystem::Instance();
        EXPECT_NE(fade, nullptr);
        return *fade;
    }

    std::string activeScene() const { return runtime->sceneManager().activeSceneName(); }
    // [seconds] of simulated real time.
    void Run(double seconds) { runtime->RunFor(seconds); }

    KitFolder folder;
    std::shared_ptr<engine::MemorySink> log;
    std::unique_ptr<engine::Runtime> runtime;
    // Names of the scenes loaded since the runtime started (or the test cleared the list).
    std::vector<std::string> loaded;

private:
    engine::ScopedConnection m_loads;
};

}  // namespace tessel::test
