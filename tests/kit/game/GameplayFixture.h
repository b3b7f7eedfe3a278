#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "../scenes/SceneFlowFixture.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "kit/game/GameManager.h"
#include "kit/game/TSL_Demo.h"
#include "kit/game/TSL_GameController.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"

namespace tessel::test {

// The small gameplay scene of tests/kit/fixtures/gameplay (three levels, a survival level,
// three sandbox tasks, two characters) on the game's resources, with stand-in menu and loading
// scenes to navigate to. Each test may patch the scene's controller before it is loaded.
class GameplayFixture : public SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
        WriteScene("LoadingScreen", R"({"objects": [{"name": "Loading"}]})");
        std::ifstream file(std::filesystem::path(QUILLON_SOURCE_DIR) /
                           "tests/kit/fixtures/gameplay/GamePlay.json");
        scene = nlohmann::json::parse(file);
        TSL_SaveSystem::SetBeforeReplaceHook([this](const std::string&) { ++saves; });
    }
    void TearDown() override {
        TSL_SaveSystem::SetBeforeReplaceHook({});
        SceneFlowFixture::TearDown();
    }

    // The controller's authored fields in `scene`, to patch before Play().
    nlohmann::json& Authored() {
        for (nlohmann::json& object : scene["objects"]) {
            if (object["name"] == "GameController") return object["components"][0];
        }
        throw std::logic_error("fixture has no GameController");
    }

    // Enters the gameplay scene from the main menu in `mode` with `savedLevel` reached.
    TSL_GameController& Play(GameMode mode, int32_t savedLevel = 1) {
        WriteScene("GamePlay", scene.dump());
        GameManager& manager = GameManager::Instance();
        manager.InitializeGame();
        SaveData::Instance()->Level = savedLevel;
        manager.SessionStartScene = Scenes::MainMenu;
        manager.CurrentGameMode = mode;
        EXPECT_TRUE(runtime->sceneManager().LoadSceneNow("GamePlay"));
        controller = runtime->FindObjectOfType<TSL_GameController>();
        if (!controller) throw std::logic_error("GamePlay has no game controller");
        loaded.clear();
        saves = 0;
        return *controller;
    }

    // The object at `path` in the active scene, active or not; null once it is gone.
    engine::Object* FindAny(const std::string& path) const {
        const size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (engine::Object* object : runtime->activeScene()->GetRootObjects()) {
            if (object->name() != root) continue;
            if (slash == std::string::npos) return object;
            engine::Transform* found = object->transform().Find(path.substr(slash + 1));
            return found ? &found->object() : nullptr;
        }
        return nullptr;
    }
    engine::Object& Find(const std::string& path) const {
        engine::Object* object = FindAny(path);
        if (!object) throw std::logic_error("no object " + path);
        return *object;
    }
    bool Shown(const std::string& path) const { return Find(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) const {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    std::string Timer() const { return TextOf("Canvas/GameTimer/Time"); }
    TSL_Demo& Demo() const { return *Find("Demo").GetComponent<TSL_Demo>(); }
    GameManager& Manager() const { return GameManager::Instance(); }
    SaveData& Record() const { return *SaveData::Instance(); }
    double TimeScale() const { return runtime->time().timeScale(); }

    nlohmann::json scene;
    TSL_GameController* controller = nullptr;
    // Saves written since Play().
    int saves = 0;
};

}  // namespace tessel::test
