/*
 * Exercises the game manager as the link between gameplay reports and the one registered
 * controller. A test places a tagged controller that records its calls, lets InitializeGC find it,
 * sends reports to the manager and compares the recorded calls. Other tests cover what the manager
 * creates on first access, how often the save file is loaded, and the demo hooks. Log lines are
 * part of the expected results, so logging has to be switched on after the manager exists and
 * before a capture is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../KitTestRuntime.h"
#include "core/SharedUtils.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "kit/game/GameManager.h"
#include "kit/game/IGameController.h"
#include "kit/game/TSL_Demo.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/store/TSL_StoreManager.h"
#include "mediation/Switchyard.h"

namespace tessel {
namespace {

using switchyard::Switchyard;

// Records every report the game manager forwards.
class RecordingController : public engine::Component, public IGameController {
public:
    void CheckLevelStatus(int32_t reasonIndex) override {
        calls.push_back("Check " + std::to_string(reasonIndex));
    }
    void TaskComplete() override { calls.push_back("Task"); }
    void DayComplete() override { calls.push_back("Day"); }
    void SwitchPlayer(int32_t index, bool active) override {
        calls.push_back("Switch " + std::to_string(index) + (active ? " on" : " off"));
    }
    // One string per call with its arguments, so a single comparison checks which calls came, in
    // what order and with what values.
    std::vector<std::string> calls;
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written once into the folder, which outlives a Restart, so later runtimes of the same
        // test find it too.
        folder.WriteResource("Prefabs/Fader.json", R"({"template": {"name": "Fader",
            "components": [{"type": "CanvasGroup", "alpha": 1}]}})");
        Restart();
    }
    // A new run on the same folders; its manager applies the kit settings, which switch the
    // information and warning lines off, so they are switched back on for the assertions.
    void Restart() {
        // The old runtime has to end before the next one starts. Assigning directly would call
        // Start first and have two alive at once.
        runtime.reset();
        runtime = folder.Start();
    }
    GameManager& Manager() {
        // Instance comes first because creating the manager applies the settings that turn the
        // logs off; a flag set before that would be overwritten.
        GameManager& manager = GameManager::Instance();
        quillon::shared::SharedUtils::State().EnableLogs = true;
        return manager;
    }

    RecordingController& AddController(const std::string& name = "Controller") {
        engine::Object& holder = runtime->CreateObject(name);
        // InitializeGC looks for the tag and then for a controller on that object, so both are
        // needed.
        holder.SetTag(GameManager::kGameControllerTag);
        return holder.AddComponent<RecordingController>();
    }
    // A manager with a registered controller.
    RecordingController& Registered() {
        RecordingController& controller = AddController();
        // The controller must already exist here, as the manager looks for it during this call.
        Manager().InitializeGC();
        return controller;
    }

    // Declared before the runtime so that it is destroyed after it; the folders stay in place
    // while the runtime shuts down.
    test::KitFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
};

size_t CountObjectsNamed(engine::Runtime& runtime, const std::string& name) {
    size_t count = 0;
    // Objects already being destroyed are skipped, since a discarded duplicate may still be found
    // for a while.
    for (engine::Component* component : runtime.FindObjectsOfType<engine::Component>(true))
        if (component->object().name() == name && !component->object().isDestroying()) ++count;
    return count;
}

TEST_F(GameManagerTest, FirstAccessCreatesOneFadeSystemAndOneMediationObject) {
    GameManager& first = GameManager::Instance();
    EXPECT_EQ(&first, &GameManager::Instance());
    // A frame passes so that whatever the first access created or discarded has settled before the
    // counting.
    runtime->Step();

    EXPECT_EQ(runtime->FindObjectsOfType<FadeSystem>(true).size(), 1u);
    ASSERT_NE(FadeSystem::Instance(), nullptr);
    EXPECT_EQ(FadeSystem::Instance()->object().name(), "FadeSystem");
    ASSERT_NE(Switchyard::Instance(), nullptr);
    EXPECT_EQ(Switchyard::Instance()->object().name(), "Switchyard");
    EXPECT_EQ(CountObjectsNamed(*runtime, "Switchyard"), 1u);
    // Both survive scene loads.
    EXPECT_EQ(FadeSystem::Instance()->object().scene(), &runtime->persistentScene());
    EXPECT_EQ(Switchyard::Instance()->object().scene(), &runtime->persistentScene());
}

TEST_F(GameManagerTest, AnExistingMediationObjectIsKept) {
    engine::Object& authored = runtime->CreateObject("AuthoredMediation");
    Switchyard& existing = authored.AddComponent<Switchyard>();

    GameManager::Instance();
    runtime->Step();

    EXPECT_EQ(runtime->FindObjectsOfType<Switchyard>(true).size(), 1u);
    EXPECT_EQ(Switchyard::Instance(), &existing);
    // No object under the default name either, so the manager did not create a second one beside
    // the authored one.
    EXPECT_EQ(CountObjectsNamed(*runtime, "Switchyard"), 0u);
}

TEST_F(GameManagerTest, EachRuntimeStartsWithAFreshManager) {
    // 7 differs from the starting value 1, so a level carried over from the old runtime would
    // show.
    GameManager::Instance().CurrentLevel = 7;
    Restart();
    // Asked before Instance, which would itself create the manager.
    EXPECT_FALSE(GameManager::Exists());
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::GamePlay);
    EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::SplashScreen);
}

TEST_F(GameManagerTest, FiveScenesInitializingLoadTheSaveFileOnlyOnce) {
    // A save from an earlier run with 40 coins, keyed by the project the settings name.
    GameManager::Instance();
    SaveData::CreateInstance().Coins = 40;
    ASSERT_TRUE(TSL_SaveSystem::SaveProgress());
    Restart();
    // Starting a runtime does not load the save; only the initialization below does.
    ASSERT_EQ(SaveData::Instance(), nullptr);

    GameManager& manager = Manager();
    manager.InitializeGame();
    SaveData* loaded = SaveData::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Coins, 40);

    // A change not yet saved would be lost by a second load.
    loaded->Coins = 7;
    // Stands for the second to fifth scene. Another read of the file would bring back 40 coins in
    // place of 7, and the pointer check rules out a replaced instance.
    for (int scene = 2; scene <= 5; ++scene) manager.InitializeGame();
    EXPECT_EQ(SaveData::Instance(), loaded);
    EXPECT_EQ(SaveData::Instance()->Coins, 7);
}

TEST_F(GameManagerTest, OneShotSubscribersRunOnceAndOthersOnEveryInitialization) {
    GameManager& manager = GameManager::Instance();
    std::vector<std::string> order;
    engine::Connection oneShot;
    // The handler captures the connection by reference because it only gets its value when Add
    // returns, before the event can run.
    oneShot = manager.OnGameInitialized.Add([&] {
        // Removing itself while the event is being raised must not make the event skip the
        // listener that follows, which is why "listener" is expected in the first round too.
        manager.OnGameInitialized.Remove(oneShot);
        order.push_back("scene controller");
    });
    manager.OnGameInitialized.Add([&] { order.push_back("listener"); });

    manager.InitializeGame();
    manager.InitializeGame();

    EXPECT_EQ(order, (std::vector<std::string>{"scene controller", "listener", "listener"}));
    EXPECT_EQ(manager.OnGameInitialized.Count(), 1u);
}

TEST_F(GameManagerTest, ReportsWithoutAControllerAreIgnoredWithAnError) {
    GameManager& manager = Manager();
    engine::LogCapture capture;
    // There is no tagged object yet, so the search reports an error and leaves the manager without
    // a controller.
    manager.InitializeGC();
    EXPECT_TRUE(capture.Contains("No object tagged \"GameController\""));

    // Each report is paired with the name expected in its log line; lambdas without captures
    // convert to the plain function pointers used here.
    const std::vector<std::pair<const char*, void (*)(GameManager&)>> reports = {
        {"ObjectiveComplete", [](GameManager& m) { m.ObjectiveComplete(); }},
        {"GameLoose", [](GameManager& m) { m.GameLoose(1); }},
        {"TaskComplete", [](GameManager& m) { m.TaskComplete(); }},
        {"DayComplete", [](GameManager& m) { m.DayComplete(); }},
        {"SwitchPlayer", [](GameManager& m) { m.SwitchPlayer(2, true); }},
    };
    for (const auto& [name, report] : reports) {
        SCOPED_TRACE(name);
        // Without clearing, a line left by an earlier report would stay in the capture.
        capture.Clear();
        report(manager);
        EXPECT_TRUE(capture.Contains(std::string("Tessel: ") + name +
                                     " ignored: no game controller is registered !"));
    }
    // An ignored report leaves no trace: the count stays at 1 despite ObjectiveComplete, and the
    // state stays None despite GameLoose and DayComplete.
    EXPECT_EQ(manager.Objectives, 1);
    EXPECT_EQ(manager.CurrentGameState, GameState::None);
}

TEST_F(GameManagerTest, ObjectiveCompleteCountsDownToZeroAndChecksEachTime) {
    RecordingController& controller = Registered();
    GameManager& manager = GameManager::Instance();

    // The count starts at 1. The first report takes it to 0; the second leaves it there but still
    // asks the controller to check the level.
    manager.ObjectiveComplete();
    EXPECT_EQ(manager.Objectives, 0);
    manager.ObjectiveComplete();
    EXPECT_EQ(manager.Objectives, 0);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"Check 0", "Check 0"}));

    // Below zero the report is dropped altogether: the count stays at -1 and no third check is
    // recorded.
    manager.Objectives = -1;
    manager.ObjectiveComplete();
    EXPECT_EQ(manager.Objectives, -1);
    EXPECT_EQ(controller.calls.size(), 2u);
}

// The controller reads the state while it handles the report.
class StateReadingController : public RecordingController {
public:
    void CheckLevelStatus(int32_t reasonIndex) override {
        // Read during the call, which shows that the manager sets its state before it notifies the
        // controller. A check after the call could not tell the order.
        stateSeen = GameManager::Instance().CurrentGameState;
        RecordingController::CheckLevelStatus(reasonIndex);
    }
    GameState stateSeen = GameState::None;
};

TEST_F(GameManagerTest, ALevelIsLostOnceWithTheFirstReason) {
    engine::Object& holder = runtime->CreateObject("Controller");
    holder.SetTag(GameManager::kGameControllerTag);
    auto& controller = holder.AddComponent<StateReadingController>();
    GameManager& manager = Manager();
    manager.InitializeGC();
    engine::LogCapture capture;

    // The first call sets the state and forwards reason 2. The second finds the level already
    // lost, so it logs a warning and reason 0 never reaches the controller.
    manager.GameLoose(2);
    manager.GameLoose(0);

    EXPECT_EQ(controller.calls, (std::vector<std::string>{"Check 2"}));
    EXPECT_EQ(controller.stateSeen, GameState::GameLoose);
    EXPECT_EQ(capture.Count("Tessel: Game loose is being called multiple times !"), 1u);
}

TEST_F(GameManagerTest, ADayEndsOnceAndOtherReportsForwardUnguarded) {
    RecordingController& controller = Registered();
    GameManager& manager = GameManager::Instance();
    engine::LogCapture capture;

    // The first call moves the state to GameWin and the second is refused. TaskComplete has no
    // such guard, so both of its calls are forwarded, even after the win.
    manager.DayComplete();
    manager.DayComplete();
    manager.TaskComplete();
    manager.TaskComplete();
    manager.SwitchPlayer(3, false);

    EXPECT_EQ(manager.CurrentGameState, GameState::GameWin);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"Day", "Task", "Task", "Switch 3 off"}));
    EXPECT_EQ(capture.Count("Tessel: Day Complete is being called multiple times !"), 1u);
}

TEST_F(GameManagerTest, PauseThenResumeLeavesTheGameResumed) {
    GameManager& manager = GameManager::Instance();
    manager.PauseTimer();
    EXPECT_EQ(manager.CurrentGameState, GameState::GamePaused);
    manager.ResumeTimer();
    EXPECT_EQ(manager.CurrentGameState, GameState::GameResumed);
}

TEST_F(GameManagerTest, AGoneControllerIsNotCalledAndANewSceneReplacesIt) {
    RecordingController& old = Registered();
    GameManager& manager = GameManager::Instance();
    runtime->Destroy(old.object());
    // The step completes the destruction; the reference to the old controller must not be used
    // after it.
    runtime->Step();
    {
        engine::LogCapture capture;
        manager.TaskComplete();
        EXPECT_TRUE(capture.Contains("TaskComplete ignored"));
    }

    RecordingController& next = AddController("NextController");
    // A new controller is not picked up by itself; each scene has to register its own through this
    // call.
    manager.InitializeGC();
    manager.TaskComplete();
    EXPECT_EQ(next.calls, (std::vector<std::string>{"Task"}));
}

TEST_F(GameManagerTest, TheTaggedObjectMustCarryAController) {
    engine::Object& tagged = runtime->CreateObject("Scenery");
    tagged.SetTag(GameManager::kGameControllerTag);
    // Called only to create the manager and switch the logs back on before the capture begins.
    Manager();
    engine::LogCapture capture;
    GameManager::Instance().InitializeGC();
    // The tag alone does not register anything, so the manager is left without a controller.
    EXPECT_FALSE(GameManager::Instance().GC);
    EXPECT_TRUE(capture.Contains("\"Scenery\" tagged \"GameController\" has no game controller"));
}

TEST_F(GameManagerTest, DemoHooksReportThroughTheManager) {
    RecordingController& controller = Registered();
    TSL_Demo& demo = runtime->CreateObject("Hooks").AddComponent<TSL_Demo>();

    // The day's end still gets through after the lost level, because each of the two reports is
    // refused only when its own state is already set. The hook for SwitchPlayer takes just an
    // index and always switches on.
    demo.ObjectiveComplete();
    demo.SwitchPlayer(2);
    demo.TaskComplete();
    demo.GameLoose(1);
    demo.DayComplete();
    demo.PauseTimer();

    EXPECT_EQ(controller.calls,
              (std::vector<std::string>{"Check 0", "Switch 2 on", "Task", "Check 1", "Day"}));
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GamePaused);
    demo.ResumeTimer();
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameResumed);
}

TEST_F(GameManagerTest, DemoOpensTheStoreWithoutStoppingTimeOrWarns) {
    Manager();
    TSL_Demo& demo = runtime->CreateObject("Hooks").AddComponent<TSL_Demo>();
    {
        engine::LogCapture capture;
        demo.OpenStore();
        EXPECT_TRUE(capture.Contains("Tessel: StoreManager Instace not found !"));
    }
    TSL_StoreManager& store = runtime->CreateObject("Store").AddComponent<TSL_StoreManager>();
    // Half speed is neither stopped nor normal, so a store that set the scale to 0 or reset it to
    // 1 would be noticed.
    runtime->time().SetTimeScale(0.5);
    engine::LogCapture capture;
    demo.OpenStore();
    EXPECT_TRUE(store.isInitialized) << "the store was opened";
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), 0.5) << "without stopping time";
    EXPECT_FALSE(capture.Contains("StoreManager Instace not found"));
}

}  // namespace
}  // namespace tessel
