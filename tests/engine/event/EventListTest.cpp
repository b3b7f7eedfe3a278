/*
 * Checks event lists that mix persistent calls, bound in a scene file, with listeners added in
 * code. The fixture loads a scene and finds its Button; invoking one of that object's lists makes
 * the target components write to a journal shared by all Probes. The tests compare that journal
 * with the expected calls and the captured log with the expected errors. Two tests stand apart:
 * one uses a bare list of its own, the other builds small scenes with faulty bindings.
 */
#include <gtest/gtest.h>

#include "engine/event/EventList.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

class EventListTest : public ::testing::Test {
protected:
    EventListTest() : runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()}) {
        RegisterTestTypes(runtime.types());
        Probe::Journal().clear();
        Scene& scene = runtime.CreateScene("Events");
        runtime.SetActiveScene(scene);
        // The result is kept rather than asserted, because a constructor cannot use gtest's fatal
        // assertions. Tests that need the scene assert loaded and button before they touch it.
        loaded = LoadSceneFile(runtime, scene, FixtureContent() + "/scenes/Events.json");
        Object* found = runtime.Find("Button");
        button = found ? found->GetComponent<Probe>() : nullptr;
        // Loading may already have written entries, so the journal is emptied again; it is static
        // and would otherwise carry them into the test.
        Probe::Journal().clear();
    }

    // Declared before the runtime, so it is constructed first and destroyed last, and is there for
    // the runtime's whole life.
    LogCapture log;
    Runtime runtime;
    bool loaded = false;
    Probe* button = nullptr;
};

TEST_F(EventListTest, PersistentCallsRunInOrderThenListenersAndAThrowingCallStopsNothing) {
    ASSERT_TRUE(loaded && button);
    button->onFire.AddListener([] { Probe::Journal().push_back("listener 1"); });
    // Throws between two listeners that write to the journal: "listener 3" shows that the list
    // went on, and the message must reach the log.
    button->onFire.AddListener([] { throw std::runtime_error("listener failed"); });
    button->onFire.AddListener([] { Probe::Journal().push_back("listener 3"); });

    button->onFire.Invoke();

    EXPECT_EQ(Probe::Journal(), (Journal{"A.Hit", "B.SetValue(5)", "B.Say(hi)", "B.Point(A)",
                                         "listener 1", "listener 3"}));
    EXPECT_TRUE(log.Contains("Event call Probe.Explode on 'A' failed: boom"));
    EXPECT_TRUE(log.Contains("Event listener failed: listener failed"));
    // The last persistent call targets the object itself.
    EXPECT_EQ(runtime.Find("A"), nullptr);
}

TEST_F(EventListTest, ACallWhoseTargetWasDestroyedIsSkippedSilently) {
    ASSERT_TRUE(loaded && button);
    runtime.Destroy(*runtime.Find("B"));
    // Destruction is deferred, so a frame has to pass before B is really gone. The log is cleared
    // after it so that the count below covers Invoke alone.
    runtime.RunFrames(1);
    log.Clear();
    Probe::Journal().clear();

    button->onFire.Invoke();

    EXPECT_EQ(Probe::Journal(), (Journal{"A.Hit"}));
    ASSERT_EQ(log.Lines().size(), 1u);  // only the exception from Explode
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(EventListTest, ListenersCanBeRemovedEvenWhileTheListRuns) {
    EventList list;
    Journal calls;
    // The first listener captures this by reference, since the id is not known until the second
    // listener has been added.
    uint64_t second = 0;
    list.AddListener([&] {
        calls.push_back("first");
        list.RemoveListener(second);
        list.AddListener([&] { calls.push_back("added"); });
    });
    second = list.AddListener([&] { calls.push_back("second"); });

    list.Invoke();
    EXPECT_EQ(calls, (Journal{"first"}));  // removed before its turn; the new one waits
    calls.clear();
    list.Invoke();
    // The first listener ran again and added another "added", which waits in turn. That is why one
    // shows up here and not two.
    EXPECT_EQ(calls, (Journal{"first", "added"}));

    // The id was already removed during the first Invoke, so removing it again reports false.
    EXPECT_FALSE(list.RemoveListener(second));
    list.RemoveAllListeners();
    calls.clear();
    list.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventListTest, AValueListPassesItsValueToCallsWithoutAnArgument) {
    ASSERT_TRUE(loaded && button);
    float heard = 0;
    button->onValue.AddListener([&](float value) { heard = value; });

    button->onValue.Invoke(0.25f);

    // Receive has no argument in the file and gets the 0.25. SetValue keeps its own 2, and Hit
    // takes no value at all.
    EXPECT_EQ(Probe::Journal(), (Journal{"A.Receive(0.250000)", "B.SetValue(2)", "B.Hit"}));
    EXPECT_FLOAT_EQ(heard, 0.25f);
}

TEST_F(EventListTest, ABadBindingIsReportedWithItsFieldAndOnlyThatCallIsSkipped) {
    struct Case {
        std::string call;
        std::string expected;
    };
    std::vector<Case> cases = {
        {R"({"target": "A", "component": "Probe", "method": "Opn"})",
         "scenes/Menu.json › Button › Probe.onFire[0].method: no method 'Opn' on 'Probe'"},
        {R"({"target": "Nobody", "component": "Probe", "method": "Hit"})",
         "Probe.onFire[0].method: no object 'Nobody' in this file"},
        {R"({"target": "A", "component": "Door", "method": "SetSpeed"})",
         "Probe.onFire[0].method: 'A' has no Door component"},
        {R"({"target": "A", "component": "Probe", "method": "SetValue", "argument": "x"})",
         "Probe.onFire[0].method: method 'SetValue' takes an int argument"},
        {R"({"target": "A", "component": "Probe", "method": "SetValue"})",
         "Probe.onFire[0].method: method 'SetValue' needs an int argument"},
        {R"({"target": "A", "component": "Probe", "method": "Hit", "argument": 1})",
         "Probe.onFire[0].method: method 'Hit' takes no argument"},
    };
    for (const Case& test : cases) {
        Scene& scene = runtime.CreateScene("Menu");
        runtime.SetActiveScene(scene);
        // Puts the faulty call first and a good Hit call after it. One persistent call left at the
        // end therefore means that the bad one was dropped and its neighbour kept.
        std::string objects = R"([{"name": "A", "components": [{"type": "Probe"}]},
            {"name": "Button", "components": [{"type": "Probe", "onFire": [)" +
                              test.call +
                              R"(, {"target": "A", "component": "Probe", "method": "Hit"}]}]}])";
        log.Clear();
        BuiltObjects built =
            BuildObjects(runtime, scene, nlohmann::json::parse(objects), "scenes/Menu.json");
        // A bad binding is logged but does not make the build fail.
        ASSERT_TRUE(built.ok) << test.call;
        EXPECT_TRUE(log.Contains(test.expected))
            << test.call << "\n got: " << (log.Lines().empty() ? "" : log.Lines()[0].message);
        // Button is the second object in the array, hence index 1.
        Probe& probe = *built.roots[1]->GetComponent<Probe>();
        EXPECT_EQ(probe.onFire.persistentCallCount(), 1u) << test.call;
    }
}

}  // namespace
}  // namespace engine::test
