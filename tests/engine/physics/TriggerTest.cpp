/*
 * Checks which enter and exit events a trigger volume raises as colliders move in, move out,
 * vanish or are switched off. TriggerArena sets up a runtime with one box trigger, and
 * TriggerJournal components turn the hooks they receive into lines of text. A test moves or
 * removes a visitor, steps the runtime so that the hooks run, and then compares the whole journal.
 * Comparing whole lists catches a repeated or missing event as well as a wrong name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Notes "enter Other" / "exit Other" for every trigger hook its object receives.
class TriggerJournal : public Component {
public:
    std::vector<std::string> entries;

protected:
    void OnTriggerEnter(Collider& other) override {
        entries.push_back("enter " + other.object().name());
    }
    void OnTriggerExit(Collider& other) override {
        entries.push_back("exit " + other.object().name());
    }
};

using Lines = std::vector<std::string>;

// Members are initialised in the order they are declared, and that order matters: MakeTrigger adds
// its box to runtime, and journal is added to the object of trigger. Moving runtime below the
// others would use it before it is built.
struct TriggerArena {
    Runtime runtime;
    BoxCollider& trigger = MakeTrigger();
    TriggerJournal& journal = trigger.object().AddComponent<TriggerJournal>();

    BoxCollider& MakeTrigger() {
        BoxCollider& box = AddBox(runtime, "Trigger", {5, 0, 0}, {2, 2, 2});
        box.isTrigger = true;
        return box;
    }
};

TEST(Trigger, AChildColliderOfAMovingBodyEntersOnceAndExitsOnce) {
    TriggerArena arena;
    Runtime& runtime = arena.runtime;
    // Static geometry overlapping the trigger is never reported.
    AddBox(runtime, "Pillar", {5, 0, 0}, {0.5f, 4, 0.5f});
    Object& body = runtime.CreateObject("Body");
    body.AddComponent<Rigidbody>().isKinematic = true;
    Object& child = runtime.CreateObject("Hand");
    child.transform().SetParent(&body.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    child.AddComponent<SphereCollider>().radius = 0.3f;
    auto& childJournal = child.AddComponent<TriggerJournal>();
    auto& bodyJournal = body.AddComponent<TriggerJournal>();
    // The child's local z of 1 cancels the body's -1, so the hand travels along z = 0, through the
    // middle of the trigger, while the body's own origin stays at z = -1.
    body.transform().SetPosition({0, 0, -1});
    // 120 steps of 0.1 carry the body from x = 0 to about x = 12, well past the trigger at x = 5,
    // so both the enter and the exit happen inside the loop.
    for (int i = 0; i < 120; ++i) {
        body.transform().SetPosition(body.transform().position() + glm::vec3(0.1f, 0, 0));
        runtime.Step();
    }
    EXPECT_EQ(arena.journal.entries, (Lines{"enter Hand", "exit Hand"}));
    EXPECT_EQ(childJournal.entries, (Lines{"enter Trigger", "exit Trigger"}));
    // The body's own object hears about its child's collider too.
    EXPECT_EQ(bodyJournal.entries, (Lines{"enter Trigger", "exit Trigger"}));
}

TEST(Trigger, LeavingTheWorldWhileInsideRaisesExitOnce) {
    struct Case {
        const char* how;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*leave)(Runtime&, CharacterController&);
    };
    const Case cases[] = {
        {"destroyed", [](Runtime& r, CharacterController& c) { r.Destroy(c.object()); }},
        {"deactivated", [](Runtime&, CharacterController& c) { c.object().SetActive(false); }},
        {"collider disabled", [](Runtime&, CharacterController& c) { c.SetEnabled(false); }},
    };
    for (const Case& test : cases) {
        // A new arena for each case starts with an empty journal, so no event carries over from
        // the case before.
        TriggerArena arena;
        CharacterController& visitor = AddController(arena.runtime, {5, -1, 0});
        arena.runtime.RunFrames(3);
        // Without this enter the exit check below would mean nothing, so a failure here ends the
        // test.
        ASSERT_EQ(arena.journal.entries, (Lines{"enter Player"})) << test.how;
        // The visitor is not used after this call, because one of the cases destroys its object.
        test.leave(arena.runtime, visitor);
        arena.runtime.RunFrames(3);
        EXPECT_EQ(arena.journal.entries, (Lines{"enter Player", "exit Player"})) << test.how;
    }
}

TEST(Trigger, ADisabledTriggerReportsExitAndThenNothing) {
    TriggerArena arena;
    CharacterController& visitor = AddController(arena.runtime, {5, -1, 0});
    auto& visitorJournal = visitor.object().AddComponent<TriggerJournal>();
    arena.runtime.RunFrames(2);
    arena.trigger.SetEnabled(false);
    arena.runtime.RunFrames(2);
    // Moving the visitor gives a trigger that was still listening a reason to report it again;
    // both journals must stay at one enter and one exit.
    visitor.Move({0.1f, 0, 0});
    arena.runtime.RunFrames(2);
    EXPECT_EQ(arena.journal.entries, (Lines{"enter Player", "exit Player"}));
    EXPECT_EQ(visitorJournal.entries, (Lines{"enter Trigger", "exit Trigger"}));
}

TEST(Trigger, AControllersOwnTriggerReportsOthersOnly) {
    Runtime runtime;
    CharacterController& player = AddController(runtime, {0, 0, 0});
    Object& reach = runtime.CreateObject("Reach");
    reach.transform().SetParent(&player.transform(), false);
    auto& sphere = reach.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 1.5f;
    auto& journal = reach.AddComponent<TriggerJournal>();
    CharacterController& enemy = AddController(runtime, {5, 0, 0});
    // AddController names its object "Player", as the other tests' journals show, so the second
    // controller needs a name of its own to be told apart.
    enemy.object().SetName("Enemy");
    runtime.RunFrames(3);
    EXPECT_TRUE(journal.entries.empty()) << "its own capsule is inside it from the start";
    // The player's own trigger does not stop it either.
    player.Move({0.5f, 0, 0});
    EXPECT_NEAR(player.transform().position().x, 0.5f, 1e-4f);
    // This takes the enemy from x = 5 to 2.5 while the player stands at 0.5, so the distance
    // between them falls from 4.5 to 2.0.
    enemy.Move({-2.5f, 0, 0});
    runtime.RunFrames(2);
    EXPECT_EQ(journal.entries, (Lines{"enter Enemy"}));
}

// A handler that switches the trigger off from inside its own enter hook, as a one-shot
// trigger volume does, still sees one exit and the frame goes on.
class DisablesOnEnter : public Component {
public:
    // Not owned, and dereferenced by the hook without a check, so it must be set before the first
    // frame runs.
    Collider* trigger = nullptr;

protected:
    void OnTriggerEnter(Collider&) override { trigger->SetEnabled(false); }
};

TEST(Trigger, AHookMayDisableTheTriggerItIsCalledFor) {
    TriggerArena arena;
    // The arena's journal sits on the same object, so it shows that the enter is still noted once
    // and that switching the trigger off in mid-call leads to a single exit.
    arena.trigger.object().AddComponent<DisablesOnEnter>().trigger = &arena.trigger;
    AddController(arena.runtime, {5, -1, 0});
    arena.runtime.RunFrames(4);
    EXPECT_EQ(arena.journal.entries, (Lines{"enter Player", "exit Player"}));
}

}  // namespace
}  // namespace engine::test
