/*
 * Pins down when the runtime calls component hooks, in which order, and how destruction,
 * activation and lookup affect them. Small components write each hook into a list or a counter
 * that the test owns and they hold by reference. A test builds objects, runs whole frames and
 * compares what was recorded, often clearing the list first to drop the wake-up entries. Creation
 * wakes an active component at once unless a batch is open, Start waits for a frame, and
 * destruction waits for the end of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

// Writes every hook it receives, tagged with its object's name, into a shared journal.
class Journal : public Component {
public:
    explicit Journal(std::vector<std::string>& entries) : m_entries(entries) {}
    // Runs inside the next Update and then is gone, which lets a test act in the middle of a
    // frame.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The exchange empties onUpdate before the action is called, so it runs once, and an
        // action that sets a new onUpdate does not have it wiped afterwards.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    // Builds entries such as "A.Update". OnDestroy goes through here too, so the owning object
    // must still be usable at that point.
    void Note(const std::string& hook) { m_entries.push_back(object().name() + "." + hook); }
    std::vector<std::string>& m_entries;
};

// Counts the per-frame hooks of the types below, each defining them a different way.
struct HookCounts {
    int update = 0;
    int lateUpdate = 0;
    int fixedUpdate = 0;
};

// Declares its hooks protected, as the base for InheritsHooks and as one of the access levels
// under test.
class CountsHooks : public Component {
public:
    explicit CountsHooks(HookCounts& counts) : counts(counts) {}
    HookCounts& counts;

protected:
    void Update() override { ++counts.update; }
    void LateUpdate() override { ++counts.lateUpdate; }
    void FixedUpdate() override { ++counts.fixedUpdate; }
};

class PublicHooks : public Component {
public:
    explicit PublicHooks(HookCounts& counts) : counts(counts) {}
    void Update() override { ++counts.update; }
    void LateUpdate() override { ++counts.lateUpdate; }
    void FixedUpdate() override { ++counts.fixedUpdate; }
    HookCounts& counts;
};

// Virtual calls ignore the access level of an override, but code outside the class that names its
// Update does not compile. A runtime that looks for overridden hooks has to cope with both.
class PrivateHooks : public Component {
public:
    explicit PrivateHooks(HookCounts& counts) : counts(counts) {}
    HookCounts& counts;

private:
    void Update() override { ++counts.update; }
    void LateUpdate() override { ++counts.lateUpdate; }
    void FixedUpdate() override { ++counts.fixedUpdate; }
};

// Defines no hook itself: they come from its base.
class InheritsHooks : public CountsHooks {
public:
    using CountsHooks::CountsHooks;
};

// Overrides a single hook, so a runtime that keeps separate lists for each hook must put it in one
// and leave it out of the others.
class LateUpdateOnly : public Component {
public:
    explicit LateUpdateOnly(HookCounts& counts) : counts(counts) {}
    HookCounts& counts;

protected:
    void LateUpdate() override { ++counts.lateUpdate; }
};

TEST(Lifecycle, FrameHooksReachEveryTypeThatDefinesThemHoweverItDoes) {
    struct Case {
        const char* type;
        // A plain function pointer is enough because the lambdas capture nothing; each one fixes
        // the component type that its case adds.
        void (*add)(Object&, HookCounts&);
        bool updates;  // false: LateUpdate only
    };
    const Case cases[] = {
        {"protected", [](Object& o, HookCounts& c) { o.AddComponent<CountsHooks>(c); }, true},
        {"public", [](Object& o, HookCounts& c) { o.AddComponent<PublicHooks>(c); }, true},
        {"private", [](Object& o, HookCounts& c) { o.AddComponent<PrivateHooks>(c); }, true},
        {"inherited", [](Object& o, HookCounts& c) { o.AddComponent<InheritsHooks>(c); }, true},
        {"late only", [](Object& o, HookCounts& c) { o.AddComponent<LateUpdateOnly>(c); }, false},
    };
    for (const Case& test : cases) {
        Runtime runtime;  // 60 frames per simulated second, 50 fixed steps
        HookCounts counts;
        test.add(runtime.CreateObject("Counter"), counts);
        // 61 frames of 1/60 s make about 1.017 s, which holds 50 fixed steps of 0.02 s; a 51st
        // would need 1.02 s. The extra frame keeps the count from hanging on rounding at exactly 1
        // s.
        runtime.RunFrames(61);
        EXPECT_EQ(counts.update, test.updates ? 61 : 0) << test.type;
        EXPECT_EQ(counts.lateUpdate, 61) << test.type;
        EXPECT_EQ(counts.fixedUpdate, test.updates ? 50 : 0) << test.type;
    }
}

TEST(Lifecycle, UpdatesKeepCreationOrderWhileComponentsComeAndGo) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    HookCounts unused;
    std::vector<Component*> journals;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        Object& object = runtime.CreateObject(name);
        // Added ahead of the Journal so that a Journal's place differs between hooks: in creation
        // order, B's is second to update but fourth to late-update. Removal must not assume one
        // position for both.
        object.AddComponent<LateUpdateOnly>(unused);
        journals.push_back(&object.AddComponent<Journal>(entries));
    }
    auto updates = [&] {
        entries.clear();
        runtime.RunFrames(1);
        std::vector<std::string> updated;
        for (const std::string& entry : entries) {
            // The dot matters: "A.LateUpdate" also ends in "Update" but not in ".Update". The
            // first letter is the object's name.
            if (entry.ends_with(".Update")) updated.push_back(entry.substr(0, 1));
        }
        return updated;
    };
    EXPECT_EQ(updates(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // B loses its Journal but keeps its object and the other component, while D goes as a whole
    // object. Both ways must take the Journal out of the updates.
    runtime.Destroy(*journals[1]);
    runtime.Destroy(journals[3]->object());
    EXPECT_EQ(updates(), (std::vector<std::string>{"A", "C", "E"}))
        << "a destroying component gets no more hooks";
    // The frame before swept B's Journal and D, so this one runs on the shortened lists and must
    // give the same order.
    EXPECT_EQ(updates(), (std::vector<std::string>{"A", "C", "E"}));

    // Entries that moved up when the lists closed their gaps must still be found and removed.
    runtime.Destroy(*journals[4]);
    runtime.Destroy(*journals[0]);
    // F joins while E and A are still waiting to be swept, so adding and removing meet in the same
    // frame.
    runtime.CreateObject("F").AddComponent<Journal>(entries);
    EXPECT_EQ(updates(), (std::vector<std::string>{"C", "F"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"C", "F"}));
    EXPECT_EQ(runtime.FindObjectsOfType<Journal>().size(), 2u);
    // A, B, C and E still have theirs: destroying a Journal leaves its neighbour alone. D's went
    // with its object, and F was given none.
    EXPECT_EQ(runtime.FindObjectsOfType<LateUpdateOnly>().size(), 4u);
}

TEST(Lifecycle, BatchWakesEverythingBeforeAnyStartThenUpdatesInOrder) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    {
        // The batch lasts as long as this guard, so the inner block closes it before the first
        // frame runs.
        Runtime::AwakeBatch batch(runtime);
        runtime.CreateObject("A").AddComponent<Journal>(entries);
        runtime.CreateObject("B").AddComponent<Journal>(entries);
        EXPECT_TRUE(entries.empty()) << "nothing wakes while the batch is open";
    }
    runtime.RunFrames(1);
    std::vector<std::string> expected = {"A.Awake",      "A.OnEnable",  "B.Awake",  "B.OnEnable",
                                         "A.Start",      "B.Start",     "A.Update", "B.Update",
                                         "A.LateUpdate", "B.LateUpdate"};
    EXPECT_EQ(entries, expected);
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    auto& spawner = runtime.CreateObject("Spawner").AddComponent<Journal>(entries);
    runtime.RunFrames(1);
    spawner.onUpdate = [&] { runtime.CreateObject("Late").AddComponent<Journal>(entries); };
    entries.clear();
    runtime.RunFrames(1);
    // Late wakes inside Spawner's Update, right after that entry is written. It gets neither
    // Update nor LateUpdate in this frame, since its Start has not run yet.
    std::vector<std::string> frame = {"Spawner.Update", "Late.Awake", "Late.OnEnable",
                                      "Spawner.LateUpdate"};
    EXPECT_EQ(entries, frame);
    entries.clear();
    runtime.RunFrames(1);
    // Start comes ahead of the frame's updates, even those of the older Spawner.
    EXPECT_EQ(entries.front(), "Late.Start");
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndTakesChildrenFirst) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    Object& parent = runtime.CreateObject("Parent");
    parent.AddComponent<Journal>(entries);
    Object& child = runtime.CreateObject("Child");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Journal>(entries);
    Ref<Object> parentRef = parent.ref();
    Ref<Object> childRef = child.ref();
    auto& trigger = runtime.CreateObject("Trigger").AddComponent<Journal>(entries);
    runtime.RunFrames(1);

    // Asks for the destroy from inside Update, so the rest of that frame still has to run with
    // both objects in place.
    trigger.onUpdate = [&] {
        runtime.Destroy(*parentRef);
        EXPECT_TRUE(parentRef) << "still there within the frame";
    };
    entries.clear();
    runtime.RunFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Gives the index of an entry, or entries.size() when it is missing.
    auto position = [&](const std::string& entry) {
        return std::find(entries.begin(), entries.end(), entry) - entries.begin();
    };
    EXPECT_LT(position("Trigger.LateUpdate"), position("Child.OnDisable"));
    EXPECT_LT(position("Child.OnDisable"), position("Child.OnDestroy"));
    EXPECT_LT(position("Child.OnDestroy"), position("Parent.OnDestroy"));
    // Rules out a missing entry. Each position above is less than the next, so once the last is a
    // real index, the others are too.
    EXPECT_LT(position("Parent.OnDestroy"), ptrdiff_t(entries.size()));
    EXPECT_EQ(runtime.Find("Parent"), nullptr);
}

// Notes at OnDestroy the path its object still has.
class NotesPathAtDestroy : public Component {
public:
    explicit NotesPathAtDestroy(std::vector<std::string>& paths) : m_paths(paths) {}

protected:
    // The path is built from the ancestors, so it shows whether the parents are still attached.
    // For x the full path is "A/1/x"; it would come out shorter if A or 1 had been detached first.
    void OnDestroy() override { m_paths.push_back(object().path()); }

private:
    std::vector<std::string>& m_paths;
};

TEST(Lifecycle, UnloadTakesChildrenFirstEachStillUnderItsParentAndFreesAll) {
    std::vector<std::string> paths;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Level");
    // A null parent makes a root object. The name "1" is used under both A and B, so the recorded
    // paths, not the names, tell them apart.
    auto make = [&](const char* name, Object* parent) -> Object& {
        Object& object = runtime.CreateObject(name, &scene);
        if (parent) object.transform().SetParent(&parent->transform());
        object.AddComponent<NotesPathAtDestroy>(paths);
        return object;
    };
    Object& a = make("A", nullptr);
    Object& a1 = make("1", &a);
    make("x", &a1);
    make("2", &a);
    Object& b = make("B", nullptr);
    make("1", &b);
    std::vector<Ref<Object>> refs = {a.ref(), a1.ref(), b.ref()};
    runtime.RunFrames(1);

    runtime.UnloadScene(scene);
    // Depth first with siblings in creation order: each object follows its whole subtree, and A's
    // tree is finished before B's begins.
    std::vector<std::string> expected = {"A/1/x", "A/1", "A/2", "A", "B/1", "B"};
    EXPECT_EQ(paths, expected);
    for (const Ref<Object>& ref : refs) EXPECT_FALSE(ref);
    // Covers what the three references do not watch, such as x and the components.
    EXPECT_EQ(runtime.instances().LiveCount(), 0u);
}

TEST(Lifecycle, DestroyingOneChildKeepsTheOrderOfItsSiblings) {
    Runtime runtime;
    Object& parent = runtime.CreateObject("Parent");
    std::vector<Object*> children;
    for (const char* name : {"0", "1", "2", "3"}) {
        children.push_back(&runtime.CreateObject(name));
        children.back()->transform().SetParent(&parent.transform());
    }
    runtime.Destroy(*children[1]);
    runtime.RunFrames(1);
    ASSERT_EQ(parent.transform().childCount(), 3u);
    EXPECT_EQ(parent.transform().GetChild(0).object().name(), "0");
    EXPECT_EQ(parent.transform().GetChild(1).object().name(), "2");
    EXPECT_EQ(parent.transform().GetChild(2).object().name(), "3");
    // Removing "1" must shift the later siblings down, so "3" moves from index 3 to 2. Filling the
    // gap with the last child would give 0, 3, 2 instead.
    EXPECT_EQ(children[3]->transform().GetSiblingIndex(), 2u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Runtime runtime;  // 60 frames per simulated second
    Ref<Object> doomed = runtime.CreateObject("Doomed").ref();
    runtime.Destroy(*doomed, 0.5);
    // The delay of 0.5 s is 30 frames. The checks after 25 frames (about 0.42 s) and 35 frames
    // (about 0.58 s) leave five frames of room on either side.
    runtime.RunFrames(25);
    EXPECT_TRUE(doomed);
    runtime.RunFrames(10);
    EXPECT_FALSE(doomed);
}

TEST(Lifecycle, DeactivationDisablesSubtreeAndReactivationEnablesAgain) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    Object& root = runtime.CreateObject("Root");
    Object& leaf = runtime.CreateObject("Leaf");
    leaf.transform().SetParent(&root.transform());
    leaf.AddComponent<Journal>(entries);
    runtime.RunFrames(1);
    entries.clear();
    root.SetActive(false);
    // Leaf's own flag was not touched; it counts as inactive because an ancestor is.
    EXPECT_FALSE(leaf.activeInHierarchy());
    runtime.RunFrames(1);
    root.SetActive(true);
    // No Update appears from the inactive frame, and Awake does not come a second time. OnEnable
    // is written by SetActive itself, as no frame follows it.
    std::vector<std::string> expected = {"Leaf.OnDisable", "Leaf.OnEnable"};
    EXPECT_EQ(entries, expected);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    Object& sleeper = runtime.CreateObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Journal>(entries);
    // Frames alone must not wake a component whose object is inactive; the activation below does.
    runtime.RunFrames(2);
    EXPECT_TRUE(entries.empty());
    sleeper.SetActive(true);
    runtime.RunFrames(1);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], "Sleeper.Awake");
    EXPECT_EQ(entries[2], "Sleeper.Start");
}

TEST(Lifecycle, ApplicationEventsAndQuitReachLiveComponents) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    runtime.CreateObject("Listener").AddComponent<Journal>(entries);
    runtime.RunFrames(1);
    entries.clear();
    runtime.SendApplicationPause(true);
    runtime.SendApplicationPause(false);
    runtime.Quit();
    // The second call must not send the hook again, so the journal holds one Quit.
    runtime.Quit();
    std::vector<std::string> expected = {"Listener.Pause", "Listener.Resume", "Listener.Quit"};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(runtime.quitRequested());
}

TEST(Lifecycle, FindersSeeActiveObjectsByNamePathAndTag) {
    std::vector<std::string> entries;  // outlives the runtime, whose teardown still writes
    Runtime runtime;
    Object& canvas = runtime.CreateObject("Canvas");
    Object& button = runtime.CreateObject("Button");
    button.transform().SetParent(&canvas.transform());
    button.SetTag("Player");
    button.AddComponent<Journal>(entries);
    EXPECT_EQ(runtime.Find("Canvas/Button"), &button);
    EXPECT_EQ(runtime.Find("Button"), &button);
    EXPECT_EQ(runtime.FindWithTag("Player"), &button);
    EXPECT_NE(runtime.FindObjectOfType<Journal>(), nullptr);
    // Button's own flag stays on, but the inactive parent hides it from the finders. Passing true
    // to FindObjectOfType includes inactive objects.
    canvas.SetActive(false);
    EXPECT_EQ(runtime.Find("Canvas/Button"), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<Journal>(), nullptr);
    EXPECT_NE(runtime.FindObjectOfType<Journal>(true), nullptr);
}

}  // namespace
}  // namespace engine
