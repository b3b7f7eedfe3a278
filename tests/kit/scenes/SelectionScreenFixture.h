#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../KitTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/settings/TSLSettings.h"

namespace tessel::test {

// A runtime on a fresh folder whose content holds empty scenes for every screen a selection
// screen may move to, with scene fades off so a change happens at the end of the frame.
class SelectionRuntime {
public:
    SelectionRuntime() {
        for (const char* scene : {"MainMenu", "LevelSelection", "PlayerSelection",
                                  "WeaponSelection", "LoadingScreen", "GamePlay"}) {
            std::filesystem::create_directories(folder.content() / "scenes");
            std::ofstream(folder.content() / "scenes" / (std::string(scene) + ".json"))
                << R"({"objects": [{"name": "Marker"}]})";
        }
        runtime = folder.Start();
        TSLSettings::Instance().FadeTransition = false;
    }

    // A progress record as a prepared save would hold it, written to the save file.
    SaveData& PrepareSave(int32_t level, int32_t coins) {
        SaveData& save = SaveData::CreateInstance();
        save.Level = level;
        save.Coins = coins;
        TSL_SaveSystem::SaveProgress();
        return save;
    }

    // The save file as a fresh load reads it.
    SaveData ReloadSave() {
        SaveData live = *SaveData::Instance();
        SaveData::DiscardInstance();
        TSL_SaveSystem::LoadProgress();
        SaveData fromFile = *SaveData::Instance();
        SaveData::CreateInstance() = live;
        return fromFile;
    }

    std::filesystem::path SaveFile() const { return folder.data() / "SaveData.sav"; }

    engine::Object& Make(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object& object = runtime->CreateObject(name);
        if (parent) object.transform().SetParent(&parent->transform(), false);
        return object;
    }
    engine::Text& MakeText(const std::string& name, engine::Object* parent = nullptr) {
        return Make(name, parent).AddComponent<engine::Text>();
    }
    engine::Button& MakeButton(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object& object = Make(name, parent);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }
    engine::Image& MakeBar(const std::string& name, float fill) {
        engine::Image& bar = Make(name).AddComponent<engine::Image>();
        bar.imageType = engine::ImageType::Filled;
        bar.SetFillAmount(fill);
        return bar;
    }

    // Runs frames until a pending scene change has happened.
    std::string SceneAfterAFrame() {
        runtime->RunFrames(2);
        return runtime->sceneManager().activeSceneName();
    }

    KitFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace tessel::test
