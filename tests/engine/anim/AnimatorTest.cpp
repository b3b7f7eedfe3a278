/*
 * Plays small animator controllers, written as JSON into a temporary content folder, and checks
 * the state, the pose of the "Arm" child, parameters, clip events and log messages. Most tests
 * take the same path: WriteController stores the file and returns its resource path, Figure puts
 * an animator on it, a parameter or Play steers it, and Step or Run advances time. Frames last a
 * fixed 1/60 s, so expected poses can be worked out by hand. Two tests differ: one loads faulty
 * controllers directly, the other gets its animator from a scene file.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

// Sets "p" through the setter that fits its type. For a Trigger, zero means leaving it alone,
// since SetTrigger takes no value; a type name not listed does nothing.
void Set(Animator& animator, const std::string& type, double value) {
    if (type == "Float") animator.SetFloat("p", float(value));
    if (type == "Int") animator.SetInteger("p", int(value));
    if (type == "Bool") animator.SetBool("p", value != 0.0);
    if (type == "Trigger" && value != 0.0) animator.SetTrigger("p");
}

TEST_F(AnimatorTest, TransitionsTestTheirParameterByMode) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        double value;
        bool moves;
    };
    // Greater and Less are strict: 0.5 against a threshold of 0.5 does not move, and 0.5 is exact
    // in a float, so the border is really met. If and IfNot test only whether the parameter is
    // set; their threshold of 0 merely fills the column.
    const Case cases[] = {
        {"Float", "Greater", 0.5f, 0.6, true},
        {"Float", "Greater", 0.5f, 0.5, false},
        {"Float", "Less", 0.5f, 0.4, true},
        {"Float", "Less", 0.5f, 0.5, false},
        {"Int", "Greater", 2, 3, true},
        {"Int", "Less", 2, 2, false},
        {"Int", "Equals", 2, 2, true},
        {"Int", "Equals", 2, 3, false},
        {"Int", "NotEqual", 2, 3, true},
        {"Int", "NotEqual", 2, 2, false},
        {"Bool", "If", 0, 1, true},
        {"Bool", "If", 0, 0, false},
        {"Bool", "IfNot", 0, 0, true},
        {"Bool", "IfNot", 0, 1, false},
        {"Trigger", "If", 0, 1, true},
        {"Trigger", "If", 0, 0, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(fmt::format("{} {} {} set to {}", c.type, c.mode, c.threshold, c.value));
        // A file name per case ensures that no case gets a controller loaded for another. In the
        // format text, doubled braces stand for single JSON ones, and the plain {} take the type,
        // mode and threshold.
        std::string path = WriteController(fmt::format("Condition{}", i),
                                           fmt::format(R"({{
            "type": "AnimatorController",
            "parameters": [{{"name": "p", "type": "{}"}}],
            "states": [{{"name": "A", "transitions": [{{"destination": "B", "duration": 0,
                          "conditions": [{{"parameter": "p", "mode": "{}", "threshold": {}}}]}}]}},
                       {{"name": "B"}}]}})",
                                                       c.type, c.mode, c.threshold));
        // Figures of earlier cases stay in the runtime and are stepped too, but only the new one
        // is checked.
        Animator& animator = Figure(path);
        Set(animator, c.type, c.value);
        // With a duration of 0 there is no crossfade, so one frame is enough to arrive in B.
        runtime.Step();
        EXPECT_EQ(animator.GetCurrentStateInfo().name, c.moves ? "B" : "A");
    }
}

TEST_F(AnimatorTest, ExitTimesHoldTransitionsUntilTheStateHasPlayedThatFar) {
    std::string path = WriteController("ExitTimes", R"({"type": "AnimatorController",
        "parameters": [{"name": "go", "type": "Bool"}],
        "states": [
          {"name": "Once", "clip": "Second",
           "transitions": [{"destination": "Next", "hasExitTime": true, "exitTime": 0.5,
                            "duration": 0}]},
          {"name": "Cycle", "clip": "Second", "loop": true,
           "transitions": [{"destination": "Next", "hasExitTime": true, "exitTime": 0.75,
                            "duration": 0,
                            "conditions": [{"parameter": "go", "mode": "If"}]}]},
          {"name": "Next"}],
        "clips": [{"name": "Second", "length": 1}]})");
    Animator& once = Figure(path);
    Animator& cycle = Figure(path);
    // No entry state is named, so both animators start in the first state, "Once"; this one is
    // moved to the looping state.
    cycle.Play("Cycle");

    Run(0.2);
    cycle.SetBool("go", true);  // true long before the exit time
    // 12 and 15 frames make 0.45 s of a 1 s clip, just short of the exit time of 0.5.
    Run(0.25);
    EXPECT_EQ(once.GetCurrentStateInfo().name, "Once");
    // Six more frames reach 0.55. "Once" has no further condition and leaves; "Cycle" has its
    // condition met but waits for 0.75.
    Run(0.1);
    EXPECT_EQ(once.GetCurrentStateInfo().name, "Next");
    EXPECT_EQ(cycle.GetCurrentStateInfo().name, "Cycle");
    EXPECT_NEAR(cycle.GetCurrentStateInfo().normalizedTime, 0.55, 1e-3);
    // Nine frames give 0.70, still too early; the six after them give 0.80, past the exit time
    // within the first loop.
    Run(0.15);
    EXPECT_EQ(cycle.GetCurrentStateInfo().name, "Cycle");
    Run(0.1);
    EXPECT_EQ(cycle.GetCurrentStateInfo().name, "Next");
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnlyByTheTransitionThatTakesIt) {
    std::string path = WriteController("Trigger", R"({"type": "AnimatorController",
        "parameters": [{"name": "Fire", "type": "Trigger"}],
        "states": [{"name": "Idle"},
                   {"name": "Fire", "clip": "Kick",
                    "transitions": [{"destination": "Idle", "hasExitTime": true,
                                     "duration": 0}]}],
        "anyStateTransitions": [{"destination": "Fire", "duration": 0,
                                 "conditions": [{"parameter": "Fire", "mode": "If"}]}],
        "clips": [{"name": "Kick", "length": 0.2}]})");
    Animator& animator = Figure(path);

    animator.SetTrigger("Fire");
    runtime.Step();
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Fire");
    // GetBool also reads a trigger: true while it is waiting, false once a transition has taken
    // it.
    EXPECT_FALSE(animator.GetBool("Fire"));
    // Longer than two runs of the 0.2 s clip, so a trigger left set would have started Fire again.
    Run(0.5);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Idle") << "one trigger, one shot";

    // Set while Fire plays, where no transition can take it: it waits for the next one.
    animator.SetTrigger("Fire");
    runtime.Step();
    // The any-state transition is not taken into the state that is already playing, so this
    // trigger stays set.
    animator.SetTrigger("Fire");
    runtime.Step();
    EXPECT_TRUE(animator.GetBool("Fire"));
    // Together with the step above this passes the end of the 0.2 s clip: Fire gives way to Idle,
    // and the waiting trigger starts it once more and is used up.
    Run(0.2);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Fire");
    EXPECT_FALSE(animator.GetBool("Fire"));

    // Lets the second shot finish, so that Idle below can only mean that the withdrawn trigger had
    // no effect.
    Run(0.5);
    animator.SetTrigger("Fire");
    animator.ResetTrigger("Fire");
    runtime.Step();
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, ACrossfadeBlendsThePosesOfBothStatesByElapsedTime) {
    std::string path = WriteController("Crossfade", R"({"type": "AnimatorController",
        "parameters": [{"name": "go", "type": "Trigger"}],
        "states": [{"name": "A", "clip": "Rest",
                    "transitions": [{"destination": "B", "duration": 0.5,
                                     "conditions": [{"parameter": "go", "mode": "If"}]}]},
                   {"name": "B", "clip": "Reach", "loop": true}],
        "clips": [
          {"name": "Rest", "length": 1,
           "curves": [{"path": "Arm", "property": "Position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
          {"name": "Reach", "length": 1,
           "curves": [{"path": "Arm", "property": "Position", "keys": [{"time": 0, "value": [2, 0, 0]}]},
                      {"path": "Arm", "property": "EulerAngles", "keys": [{"time": 0, "value": [0, 90, 0]}]}]}]})");
    Animator& animator = Figure(path);
    Transform& arm = Arm(animator);
    // One frame in A before the trigger, so the fade starts from a state that is already playing.
    runtime.Step();
    animator.SetTrigger("go");
    runtime.Step();
    // During the fade A is still the current state and B the next one; B becomes current only when
    // the fade ends.
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.GetNextStateInfo().name, "B");

    // 15 of the fade's 30 frames, as the frame that takes the transition adds no fade time. The
    // weight is 0.5, so x is halfway between 0 and 2, and the angle is 45 of 90 degrees.
    Run(0.25);
    EXPECT_NEAR(arm.localPosition().x, 1.0f, 1e-4);
    // A does not drive the rotation: it fades from the arm's own (identity) rotation.
    EXPECT_NEAR(glm::degrees(glm::angle(arm.localRotation())), 45.0f, 1e-2);
    // The angle alone would not tell around which axis the arm turned.
    EXPECT_NEAR(glm::axis(arm.localRotation()).y, 1.0f, 1e-4);

    // 33 frames in all exceed the 30 of the fade, so only B's pose remains.
    Run(0.3);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "B");
    EXPECT_FLOAT_EQ(arm.localPosition().x, 2.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(arm.localRotation())), 90.0f, 1e-2);
}

TEST_F(AnimatorTest, SetFloatWithDampingEasesTowardsTheValueWithoutOvershooting) {
    std::string path = WriteController("Damping", R"({"type": "AnimatorController",
        "parameters": [{"name": "speed", "type": "Float", "defaultFloat": 0}],
        "states": [{"name": "Idle"}]})");
    Animator& animator = Figure(path);

    std::vector<float> values;
    for (int i = 0; i < 15; ++i) {
        // The last two arguments are the damping time and the time step. Time comes from the
        // caller, so no frame has to run: 15 calls of 0.1 s make 1.5 s, three damping times of 0.5
        // s.
        animator.SetFloat("speed", 4.0f, 0.5f, 0.1f);
        values.push_back(animator.GetFloat("speed"));
    }
    EXPECT_GT(values.front(), 0.0f);
    // The first step covers less than half of the way to 4.
    EXPECT_LT(values.front(), 2.0f);
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_GT(values[i], values[i - 1]);
        EXPECT_LE(values[i], 4.0f);
    }
    EXPECT_GT(values.back(), 0.95f * 4.0f) << "three damping times get close";

    // A plain set stops the motion: damping starts afresh from there.
    animator.SetFloat("speed", 0.0f);
    animator.SetFloat("speed", 4.0f, 0.5f, 0.1f);
    // Equal to the very first step from 0. Speed left over from the earlier approach would have
    // made this step larger.
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), values.front());
    // A damping time of 0 jumps straight to the target.
    animator.SetFloat("speed", 3.0f, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 3.0f);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAtTheGivenNormalisedTime) {
    std::string path = WriteController("Play", R"({"type": "AnimatorController",
        "parameters": [{"name": "go", "type": "Trigger"}],
        "states": [{"name": "A", "clip": "Slide",
                    "transitions": [{"destination": "B", "duration": 1,
                                     "conditions": [{"parameter": "go", "mode": "If"}]}]},
                   {"name": "B", "clip": "Lift"}],
        "clips": [
          {"name": "Slide", "curves": [{"path": "Arm", "property": "Position",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]},
          {"name": "Lift", "curves": [{"path": "Arm", "property": "Position",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 4, 0]}]}]}]})");
    Animator& animator = Figure(path);
    Transform& arm = Arm(animator);

    // Takes effect without a frame: the state and its time are checked before anything is stepped.
    animator.Play("B", 0.5f);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "B");
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.5f);
    // Lift gives no length of its own, so the time of its last key, 2 s, is used.
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 2.0f);
    runtime.Step();
    // Normalised 0.5 of 2 s is second 1, where y is 2. The curve climbs 4 in 2 s, so the one frame
    // adds 2/60.
    EXPECT_NEAR(arm.localPosition().y, 2.0f + 2.0f / 60.0f, 1e-4);

    // Play ends a crossfade where it is.
    animator.Play("A");
    animator.SetTrigger("go");
    // A quarter of the 1 s fade, so the next Play falls in the middle of it.
    Run(0.25);
    ASSERT_TRUE(animator.IsInTransition());
    animator.Play("A");
    EXPECT_FALSE(animator.IsInTransition());
    runtime.Step();
    // A restarts from time 0, and Slide moves 1 unit per second, so one frame gives 1/60. Nothing
    // of B's lift is left in y.
    EXPECT_NEAR(arm.localPosition().x, 1.0f / 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(arm.localPosition().y, 0.0f);

    animator.Play("Nowhere");
    animator.Play("Nowhere");
    // An unknown name leaves the current state playing. Two identical calls log the message once,
    // so a call repeated in every frame cannot flood the log.
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "A");
    EXPECT_EQ(log.Count("no state 'Nowhere' in 'Animators/Play'"), 1u);
}

TEST_F(AnimatorTest, ClipEventsCallTheirMethodWithItsArgumentOncePerLoop) {
    // Hit is listed before Step but lies later in the clip; the calls follow the event times, not
    // the order in the file.
    std::string path = WriteController("Events", R"({"type": "AnimatorController",
        "states": [{"name": "Swing", "clip": "Swing", "loop": true}],
        "clips": [{"name": "Swing", "length": 0.5, "events": [
            {"time": 0.25, "function": "Hit", "floatParameter": 2.5},
            {"time": 0.1, "function": "Step", "intParameter": 3},
            {"time": 0.3, "function": "Say", "stringParameter": "ow"},
            {"time": 0.4, "function": "Ping"},
            {"time": 0.45, "function": "Missing"}]}]})");
    Animator& animator = Figure(path);
    // The receiver is a component on the animator's own object, and its methods are found by the
    // names bound in Reflect.
    EventProbe& probe = animator.object().AddComponent<EventProbe>();

    // 60 frames are two loops of the 0.5 s clip, so the four events with a method are called twice
    // each.
    Run(1.0);
    std::vector<std::string> loop = {"Step 3", "Hit 2.5", "Say ow", "Ping"};
    std::vector<std::string> twice = loop;
    twice.insert(twice.end(), loop.begin(), loop.end());
    EXPECT_EQ(probe.calls, twice);
    // Both loops reach the event without a receiver, yet it is logged once.
    EXPECT_EQ(log.Count("clip 'Swing' calls 'Missing' at 0.45 s, but no component"), 1u);

    animator.SetEnabled(false);
    Run(1.0);
    // Still the 8 calls of the first second: 2 loops of 4 events.
    EXPECT_EQ(probe.calls.size(), 8u) << "a disabled animator calls nothing";
    animator.SetEnabled(true);
    // The animator runs again here, so it is now the receiver's own switch that holds the calls
    // back.
    probe.SetEnabled(false);
    Run(1.0);
    EXPECT_EQ(probe.calls.size(), 8u) << "nor does a disabled receiver get called";
}

TEST_F(AnimatorTest, ADisabledOrTimeStoppedAnimatorLeavesTransformsAlone) {
    std::string path = WriteController("Still", R"({"type": "AnimatorController",
        "states": [{"name": "Slide", "clip": "Slide", "loop": true}],
        "clips": [{"name": "Slide", "curves": [{"path": "Arm", "property": "Position",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]}]})");
    Animator& animator = Figure(path);
    Transform& arm = Arm(animator);
    Run(0.5);
    // Slide moves 1 unit per second, so 30 frames bring x to 0.5.
    EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-4);

    // Frames still run at a time scale of 0, but no game time passes, so neither the pose nor the
    // state time moves.
    runtime.time().SetTimeScale(0.0);
    Run(0.5);
    EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4);

    runtime.time().SetTimeScale(1.0);
    animator.SetEnabled(false);
    arm.SetLocalPosition({0.0f, 5.0f, 0.0f});  // as a ragdoll's limb would be moved
    // The animator neither writes the arm nor advances its clip while disabled; otherwise the
    // position set from outside would be replaced in the next frame.
    Run(0.5);
    EXPECT_EQ(arm.localPosition(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, ABadControllerFileIsReportedWithFileAndField) {
    struct Case {
        const char* body;
        const char* error;
    };
    // Each body completes a controller object, and the expected path counts list entries from 0. A
    // transition needs an exit time or a condition, or nothing would ever hold it back. A Rotation
    // key holds four numbers, an EulerAngles key three; both drive the same rotation, so one clip
    // may not use both for one path.
    const Case cases[] = {
        {R"("states": [{"name": "A", "transitions": [{"destination": "Rn", "hasExitTime": true}]}])",
         "states[0].transitions[0].destination: no state 'Rn'"},
        {R"("parameters": [{"name": "b", "type": "Bool"}],
            "states": [{"name": "A", "transitions": [{"destination": "A",
                "conditions": [{"parameter": "b", "mode": "Greater"}]}]}])",
         "states[0].transitions[0].conditions[0].mode: Greater cannot test the Bool parameter 'b'"},
        {R"("states": [{"name": "A", "transitions": [{"destination": "A"}]}])",
         "states[0].transitions[0].conditions: a transition without exit time needs a condition"},
        {R"("states": [{"name": "A"}, {"name": "B", "clip": "Wak"}])",
         "states[1].clip: no clip 'Wak'"},
        {R"("states": [{"name": "A"}, {"name": "A"}])", "states[1].name: 'A' is used twice"},
        {R"("entryState": "Idle", "states": [{"name": "A"}])", "entryState: no state 'Idle'"},
        {R"("states": [{"name": "A", "clip": "C"}],
            "clips": [{"name": "C", "curves": [{"path": "Arm", "property": "Rotation",
                        "keys": [{"time": 0, "value": [0, 0, 0]}]}]}])",
         "clips[0].curves[0].keys[0].value: a Rotation key holds 4 numbers, got 3"},
        {R"("states": [{"name": "A", "clip": "C"}],
            "clips": [{"name": "C", "curves": [{"path": "Arm", "keys": [
                {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [1, 0, 0]}]}]}])",
         "clips[0].curves[0].keys[1].time: keys must be in increasing time order"},
        {R"("states": [{"name": "A", "sped": 2}])", "states[0].sped: unknown field 'sped'"},
        {R"("states": [{"name": "A", "clip": "C"}],
            "clips": [{"name": "C", "curves": [
                {"path": "Arm", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0, 1]}]},
                {"path": "Arm", "property": "EulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}])",
         "clips[0].curves[1].property: another curve of this clip drives the same value of 'Arm'"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].error);
        std::string name = fmt::format("Bad{}", i);
        // The body is passed as an argument, so its braces are left as they are; only those in the
        // format text have to be doubled.
        std::string path = WriteController(
            name, fmt::format(R"({{"type": "AnimatorController", {}}})", cases[i].body));
        // A single error rejects the whole file: the load gives null, not a partly read
        // controller.
        EXPECT_EQ(runtime.resources().Load<AnimatorController>(path), nullptr);
        std::string file = "resources/Animators/" + name + ".json › AnimatorController › ";
        EXPECT_TRUE(log.Contains(file + cases[i].error));
    }
}

TEST_F(AnimatorTest, AnAnimatorFromASceneFilePlaysItsControllerOnItsChildren) {
    WriteController("Wave", R"({"type": "AnimatorController",
        "states": [{"name": "Wave", "clip": "Wave", "loop": true}],
        "clips": [{"name": "Wave", "length": 1,
                   "curves": [{"path": "Arm", "property": "EulerAngles", "interpolation": "Smooth",
                               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 60]},
                                        {"time": 1, "value": [0, 0, 0]}]}],
                   "events": [{"time": 0.5, "function": "Say", "stringParameter": "hello"}]}]})");
    // The fixture creates only the folder for controllers, and opening a stream does not create
    // missing folders.
    fs::create_directories(content / "scenes");
    // "EventProbe" can be named in a scene because the fixture registered it. The arm's position
    // is given here since no curve of the clip drives it.
    std::ofstream(content / "scenes/Waving.json") << R"({"objects": [
        {"name": "Figure", "components": [{"type": "Animator", "controller": "Animators/Wave"},
                                          {"type": "EventProbe"}],
         "children": [{"name": "Arm", "position": [0.4, 1.2, 0]}]}]})";
    ASSERT_TRUE(runtime.sceneManager().LoadSceneNow("Waving"));
    Object* figure = runtime.Find("Figure");
    ASSERT_NE(figure, nullptr);

    // Six frames are 0.1 s, a fifth of the way to the key at 0.5 s. The smooth curve gives 3 ·
    // 0.2² − 2 · 0.2³ = 0.104, so the angle is about 6.24 of 60 degrees.
    Run(0.1);
    Transform& arm = *figure->transform().Find("Arm");
    // Smooth keys ease out of 0: a fifth of the way in time is 0.104 of the angle (linear: 0.2).
    EXPECT_NEAR(arm.localEulerAngles().z, 60.0f * 0.104f, 0.1f);
    EXPECT_EQ(arm.localPosition(), glm::vec3(0.4f, 1.2f, 0.0f)) << "undriven values stay";
    // 33 frames in all reach 0.55 s: past the event at 0.5 s and before the 1 s loop ends, so
    // exactly one call is due.
    Run(0.45);
    EXPECT_EQ(figure->GetComponent<EventProbe>()->calls, std::vector<std::string>{"Say hello"});
}

}  // namespace
}  // namespace engine::test
