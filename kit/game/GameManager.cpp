/*
 * Creates the per-runtime game manager and routes gameplay reports to the gameplay scene's
 * controller. The first Instance() call builds the manager and its service objects;
 * InitializeGame() then makes sure a save is loaded before it raises the signal. InitializeGC()
 * has to find the tagged controller before reports have any effect. Each report looks the
 * controller up again through the GC reference and is logged and dropped when there is none.
 * CurrentGameState doubles as the guard against repeated win and loss reports.
 */
#include "kit/game/GameManager.h"

#include <cassert>
#include <memory>
#include <string>

#include "core/RuntimeLocal.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "kit/KitLog.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/TSL_BackKey.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/Switchyard.h"

namespace tessel {
namespace {

// Holds the finished manager and the one still being built apart, so Exists() stays false until
// set-up is complete.
struct ManagerSlot {
    std::unique_ptr<GameManager> instance;
    // Set while CreateGameObjects runs, so a re-entrant Instance() cannot make a second one.
    GameManager* underConstruction = nullptr;
};

// RuntimeLocal keeps one slot per runtime, so runtimes do not share a manager.
ManagerSlot& Slot() {
    return quillon::shared::RuntimeLocal<ManagerSlot>::Get();
}

void CreateFadeSystem(engine::Runtime& runtime) {
    // An authored overlay may already hold the place; the new copy then removes itself.
    bool alreadyPresent = FadeSystem::Instance() != nullptr;
    engine::Object& holder = runtime.CreateObject("FadeSystem");
    FadeSystem& fade = holder.AddComponent<FadeSystem>();
    // Presence was read before the component was added, so this tests for an earlier overlay and
    // not for the new one.
    if (!alreadyPresent) fade.Initialize(holder.transform());
}

// Unlike the fade overlay, nothing is created when a back key already exists.
void CreateBackKey(engine::Runtime& runtime) {
    if (TSL_BackKey::Instance()) return;
    runtime.CreateObject(TSL_BackKey::kObjectName).AddComponent<TSL_BackKey>();
}

void CreateMediationObject(engine::Runtime& runtime) {
    if (runtime.FindObjectOfType<switchyard::Switchyard>(true)) return;
    engine::Object& holder = runtime.CreateObject(switchyard::Switchyard::kObjectName);
    holder.AddComponent<switchyard::Switchyard>();
}

}  // namespace

GameManager& GameManager::Instance() {
    ManagerSlot& slot = Slot();
    if (slot.instance) return *slot.instance;
    // Reached when a service calls Instance() from inside CreateGameObjects(). Debug builds stop
    // at the assert; with NDEBUG the error is logged and the partly set-up manager is returned,
    // which avoids endless recursion.
    if (slot.underConstruction) {
        assert(false && "GameManager::Instance() reached while the manager is being created");
        LogError("GameManager is being created; a service reached it during its own set-up");
        return *slot.underConstruction;
    }
    auto created = std::make_unique<GameManager>();
    // Must be set before CreateGameObjects(), whose services may call back into Instance().
    slot.underConstruction = created.get();
    created->CreateGameObjects();
    slot.underConstruction = nullptr;
    slot.instance = std::move(created);
    return *slot.instance;
}

bool GameManager::Exists() {
    return Slot().instance != nullptr;
}

void GameManager::CreateGameObjects() {
    // The project identifier set here keys the save file, so this precedes any load.
    TSLSettings::OverrideSharedData();
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) {
        LogError("GameManager: no runtime; the fade overlay and mediation object were not created");
        return;
    }
    CreateFadeSystem(*runtime);
    CreateBackKey(*runtime);
    CreateMediationObject(*runtime);
}

// A SaveData that already exists is kept, so a repeated call does not reload over current
// progress, but it does raise the signal again. Loading comes first so that handlers can read the
// save.
void GameManager::InitializeGame() {
    if (!SaveData::Instance()) TSL_SaveSystem::LoadProgress();
    OnGameInitialized.Raise();
}

bool GameManager::IsSFXControllerAvailable() const {
    return TSL_SFXController::Instance() != nullptr;
}

void GameManager::InitializeGC() {
    // Cleared first so that a failed search leaves no controller from an earlier scene registered.
    GC.Reset();
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::Object* tagged = runtime ? runtime->FindWithTag(kGameControllerTag) : nullptr;
    if (!tagged) {
        LogError(
            "No object tagged \"GameController\" in the loaded scenes; reports will be ignored");
        return;
    }
    // IGameController is not a Component, so each component is tested with a cast; the first match
    // wins and later ones are ignored.
    for (engine::Component* component : tagged->GetComponents<engine::Component>()) {
        if (dynamic_cast<IGameController*>(component)) {
            GC = engine::Ref<engine::Component>(component);
            return;
        }
    }
    LogError(
        "Object \"" + tagged->name() +
        "\" tagged \"GameController\" has no game controller component; reports will be ignored");
}

// The cast yields null for an empty reference as well as for a component of another type.
IGameController* GameManager::Controller() const {
    return dynamic_cast<IGameController*>(GC.get());
}

IGameController* GameManager::RequireController(const char* report) const {
    IGameController* controller = Controller();
    if (!controller) LogError(std::string(report) + " ignored: no game controller is registered !");
    return controller;
}

// With Objectives at 2, a report leaves 1 and asks for a check. At 0 the count stays 0 but the
// check still runs; a negative count drops the report silently. Without a controller the count is
// left untouched.
void GameManager::ObjectiveComplete() {
    if (Objectives < 0) return;
    IGameController* controller = RequireController("ObjectiveComplete");
    if (!controller) return;
    if (Objectives > 0) --Objectives;
    controller->CheckLevelStatus(0);
}

void GameManager::GameLoose(int32_t reasonIndex) {
    if (CurrentGameState == GameState::GameLoose) {
        LogWarning("Game loose is being called multiple times !");
        return;
    }
    // Looked up before the state changes, so a loss dropped for want of a controller does not
    // block a later one.
    IGameController* controller = RequireController("GameLoose");
    if (!controller) return;
    // The controller tells a failure from a success by this state.
    CurrentGameState = GameState::GameLoose;
    controller->CheckLevelStatus(reasonIndex);
}

void GameManager::TaskComplete() {
    if (IGameController* controller = RequireController("TaskComplete")) controller->TaskComplete();
}

void GameManager::DayComplete() {
    if (CurrentGameState == GameState::GameWin) {
        LogWarning("Day Complete is being called multiple times !");
        return;
    }
    IGameController* controller = RequireController("DayComplete");
    if (!controller) return;
    // Set before the call, so a second DayComplete() made from within the controller is stopped by
    // the guard above.
    CurrentGameState = GameState::GameWin;
    controller->DayComplete();
}

void GameManager::SwitchPlayer(int32_t index, bool active) {
    if (IGameController* controller = RequireController("SwitchPlayer"))
        controller->SwitchPlayer(index, active);
}

}  // namespace tessel
