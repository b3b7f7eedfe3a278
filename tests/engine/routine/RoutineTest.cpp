/*
 * Checks the routines and timed invokes that a Component owns, driving a Runtime by a known number
 * of frames. A routine runs at once to its first wait, and later frames resume it when that wait
 * is over. Waiter's routines leave marks and the invokes raise counters, which the tests compare
 * after the frames have run. Both kinds end with their component, and an exception in one is
 * logged while the rest goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/routine/Scheduler.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

class Waiter : public Component {
public:
    std::vector<std::string> marks;
    bool gate = false;

    Routine GameClock(double seconds) {
        co_await Wait(seconds);
        marks.push_back("game " + std::to_string(time().frameCount()));
    }
    Routine RealClock(double seconds) {
        co_await WaitRealtime(seconds);
        marks.push_back("real " + std::to_string(time().frameCount()));
    }
    Routine Frames() {
        marks.push_back("first");
        co_await NextFrame();
        marks.push_back("second " + std::to_string(time().frameCount()));
        co_await WaitUntil([this] { return gate; });
        marks.push_back("gate");
    }
    Routine Child() {
        co_await Wait(0.1);
        marks.push_back("child");
    }
    Routine Parent() {
        // Resumes only once Child() has run to its end, so "child" is marked before "parent".
        co_await Child();
        marks.push_back("parent");
    }
    Routine Forever() {
        for (;;) {
            // Waits before marking, so starting it adds no mark and n frames add n ticks.
            co_await NextFrame();
            marks.push_back("tick");
        }
    }
    struct Operation {
        bool done = false;
        bool isDone() const { return done; }
    };
    // Taken by value: the coroutine keeps its own reference to the operation until it ends, which
    // use_count() shows.
    Routine AwaitsOperation(std::shared_ptr<Operation> operation) {
        co_await operation;
        marks.push_back("done");
    }
    Routine Throws() {
        // This wait moves the throw out of StartRoutine() and into a later frame.
        co_await NextFrame();
        throw std::runtime_error("broken routine");
    }
};

// The member order matters: waiter is a reference obtained from runtime, so runtime has to be
// built first.
struct Fixture {
    Runtime runtime;  // 60 simulated frames per second
    Waiter& waiter = runtime.CreateObject("Waiter").AddComponent<Waiter>();
};

TEST(Routines, GameTimeStandsStillAtTimeScaleZeroRealTimeRuns) {
    Fixture f;
    f.runtime.time().SetTimeScale(0.0);
    f.waiter.StartRoutine(f.waiter.GameClock(0.5));
    f.waiter.StartRoutine(f.waiter.RealClock(0.5));
    // 120 frames are 2 real seconds, well past 0.5, while game time gains nothing.
    f.runtime.RunFrames(120);
    ASSERT_EQ(f.waiter.marks.size(), 1u);
    EXPECT_EQ(f.waiter.marks[0].rfind("real ", 0), 0u);
    f.runtime.time().SetTimeScale(2.0);
    // At scale 2 a frame adds 1/30 s, so 0.5 s takes 15 frames: 14 fall short and 16 are enough.
    f.runtime.RunFrames(14);
    EXPECT_EQ(f.waiter.marks.size(), 1u) << "0.5 s at double speed needs 15 frames";
    f.runtime.RunFrames(2);
    EXPECT_EQ(f.waiter.marks.size(), 2u);
}

TEST(Routines, NextFrameWaitUntilAndChildRoutines) {
    Fixture f;
    f.waiter.StartRoutine(f.waiter.Frames());
    EXPECT_EQ(f.waiter.marks, std::vector<std::string>{"first"}) << "runs to its first wait now";
    f.runtime.RunFrames(1);
    EXPECT_EQ(f.waiter.marks.back(), "second 1");
    f.runtime.RunFrames(3);
    EXPECT_EQ(f.waiter.marks.size(), 2u);
    f.waiter.gate = true;
    f.runtime.RunFrames(1);
    EXPECT_EQ(f.waiter.marks.back(), "gate");

    f.waiter.marks.clear();
    f.waiter.StartRoutine(f.waiter.Parent());
    f.runtime.RunFrames(10);
    EXPECT_EQ(f.waiter.marks, (std::vector<std::string>{"child", "parent"}));
}

TEST(Routines, EndWithStopDeactivationAndDestruction) {
    Fixture f;
    RoutineHandle handle = f.waiter.StartRoutine(f.waiter.Forever());
    f.runtime.RunFrames(2);
    f.waiter.StopRoutine(handle);
    f.runtime.RunFrames(2);
    EXPECT_EQ(f.waiter.marks.size(), 2u);

    f.waiter.StartRoutine(f.waiter.Forever());
    f.waiter.object().SetActive(false);
    // Activating again brings nothing back: the count stays at the two ticks from before the stop.
    f.waiter.object().SetActive(true);
    f.runtime.RunFrames(2);
    EXPECT_EQ(f.waiter.marks.size(), 2u) << "deactivation ends routines for good";
    EXPECT_FALSE(f.waiter.StartRoutine(f.waiter.Forever()) == RoutineHandle{});

    f.runtime.Destroy(f.waiter.object());
    f.runtime.RunFrames(3);
    EXPECT_EQ(f.runtime.scheduler().RoutineCount(), 0u);
}

TEST(Routines, FailureIsLoggedWithOwnerAndOthersGoOn) {
    Fixture f;
    LogCapture capture;
    f.waiter.StartRoutine(f.waiter.Throws());
    // Started after the failing one, it ticks in all three frames, including the one where the
    // other throws.
    f.waiter.StartRoutine(f.waiter.Forever());
    f.runtime.RunFrames(3);
    EXPECT_TRUE(capture.Contains("broken routine"));
    EXPECT_TRUE(capture.Contains("Waiter"));
    EXPECT_EQ(f.waiter.marks.size(), 3u);
}

TEST(Routines, AwaitedOperationIsHeldUntilDoneThenReleasedOnce) {
    Fixture f;
    auto operation = std::make_shared<Waiter::Operation>();
    f.waiter.StartRoutine(f.waiter.AwaitsOperation(operation));
    f.runtime.RunFrames(3);
    EXPECT_TRUE(f.waiter.marks.empty());
    EXPECT_GT(operation.use_count(), 1);
    operation->done = true;
    f.runtime.RunFrames(2);
    EXPECT_EQ(f.waiter.marks, std::vector<std::string>{"done"});
    EXPECT_EQ(operation.use_count(), 1);
}

TEST(Invokes, RepeatingOnGameTimeAndCancel) {
    Fixture f;
    int calls = 0;
    f.waiter.InvokeRepeating([&] { ++calls; }, 0.5f, 0.25f);
    // The extra 0.01 s keeps the call due at 1.0 s clear of rounding; the next would be at 1.25 s.
    f.runtime.RunFor(1.01);
    EXPECT_EQ(calls, 3) << "at 0.5, 0.75 and 1.0 s";
    f.runtime.time().SetTimeScale(0.0);
    f.runtime.RunFor(1.0);
    EXPECT_EQ(calls, 3);
    f.runtime.time().SetTimeScale(1.0);
    f.waiter.CancelInvoke();
    f.runtime.RunFor(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(f.waiter.IsInvoking());

    int once = 0;
    f.waiter.Invoke([&] { ++once; }, 0.1f);
    f.runtime.Destroy(f.waiter);
    f.runtime.RunFor(0.5);
    EXPECT_EQ(once, 0) << "invokes end with their owner";
}

TEST(Invokes, RepeatingFasterThanTheFrameMakesEveryCallThatCameDue) {
    Runtime runtime({.frameSeconds = 0.25});
    auto& waiter = runtime.CreateObject("Waiter").AddComponent<Waiter>();
    int calls = 0;
    // 1/16 and 1/4 are exact in binary, so no call slips over a frame's edge through rounding.
    // After 4 frames the times 0 to 16/16 give 17 calls.
    waiter.InvokeRepeating([&] { ++calls; }, 0.0f, 0.0625f);
    runtime.RunFrames(1);
    EXPECT_EQ(calls, 5) << "at 0, 1/16, … 4/16 s, all in the first 0.25 s frame";
    runtime.RunFrames(3);
    EXPECT_EQ(calls, 17) << "one per 1/16 s of the first second, none lost";
}

TEST(Invokes, FailureIsLoggedWithOwnerAndTheTimerGoesOn) {
    Fixture f;
    LogCapture capture;
    int calls = 0;
    f.waiter.InvokeRepeating(
        [&] {
            // Calls 1 and 3 throw a std::exception and call 2 an int, so both log messages appear,
            // and the third call shows that neither throw ended the timer.
            if (++calls % 2) throw std::runtime_error("broken timer");
            throw 42;
        },
        0.0f, 0.25f);
    f.runtime.RunFor(0.51);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(capture.Contains("Invoke of 'Waiter' failed: broken timer"));
    EXPECT_TRUE(capture.Contains("Invoke of 'Waiter' failed with an unknown exception"));
}

}  // namespace
}  // namespace engine
