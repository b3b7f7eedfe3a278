/*
 * Steps tweens frame by frame and checks their values, clocks, chaining, killing, looping and
 * error handling. Each test starts tweens on the fixture's panel, its components or a second
 * object, runs a counted number of frames and compares the result. Frame counts are derived from
 * the durations at 60 frames per second, so changing a duration means changing the counts with it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// 60 simulated frames per second: a 1 s tween takes exactly 60 steps.
struct TweenFixture : ::testing::Test {
    Runtime runtime;
    // Declared after runtime because its initializer calls it; members are initialized in
    // declaration order.
    Object& object = runtime.CreateObject("Panel");

    float ScaleX() const { return object.transform().localScale().x; }
};

TEST_F(TweenFixture, GameTimeTweenStandsStillAtTimeScaleZeroWhileRealTimeGoesOn) {
    object.transform().SetLocalScale(glm::vec3(0.0f));
    auto& group = object.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    Tween::Scale(object, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::Alpha(group, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    auto& image = object.AddComponent<Image>();  // white
    Tween::Color(image, {1.0f, 0.0f, 0.0f, 0.5f}, 1.0f).SetEase(Ease::Linear).SetUnscaled();

    // At scale 0 game time adds nothing, while the unscaled tweens advance 30 / 60 = 0.5 s. Green
    // runs from 1 to 0 and so is also at 0.5.
    runtime.time().SetTimeScale(0.0);
    runtime.RunFrames(30);
    EXPECT_EQ(ScaleX(), 0.0f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image.color.g, 0.5f, 1e-4f);

    runtime.RunFrames(30);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(image.color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(ScaleX(), 0.0f);

    runtime.time().SetTimeScale(2.0);
    // At double speed 15 frames are 15 * 2 / 60 = 0.5 s of game time, half of the scale tween that
    // has stood at 0 until now.
    runtime.RunFrames(15);
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4f);
    runtime.RunFrames(15);
    EXPECT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(runtime.tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, CompletionRunsOnceOnTheLastStepAndMayChainTheNextTween) {
    // The objective text's pop: up to 1.1 quickly, then back to rest.
    int popped = 0;
    int settled = 0;
    // 0.25 s is 15 steps, so the callback is due on frame 15 and not on frame 14. It holds a ref
    // because the object could be gone by the time the tween ends.
    Tween::Scale(object, 1.1f, 0.25f).OnComplete([&, ref = object.ref()] {
        ++popped;
        if (ref) Tween::Scale(*ref, 1.0f, 0.5f).OnComplete([&] { ++settled; });
    });

    runtime.RunFrames(14);
    EXPECT_EQ(popped, 0);
    EXPECT_GT(ScaleX(), 1.0f);
    runtime.RunFrames(1);
    EXPECT_EQ(popped, 1);
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f);

    runtime.RunFrames(29);  // the chained tween steps from the frame after the one it was made in
    EXPECT_EQ(settled, 0);
    runtime.RunFrames(1);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(ScaleX(), 1.0f);
    // Runs well past both ends to show that neither callback repeats.
    runtime.RunFrames(30);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(settled, 1);
}

TEST_F(TweenFixture, KillByTargetStopsTheObjectsTweensAndCompletingJumpsToTheEnd) {
    auto& group = object.AddComponent<CanvasGroup>();
    Object& other = runtime.CreateObject("Other");
    auto& rect = other.AddComponent<RectTransform>();
    int callbacks = 0;
    Tween::Scale(object, 2.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Tween::Alpha(group, 0.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Tween::AnchoredPosition(rect, {100.0f, 50.0f}, 1.0f).SetEase(Ease::OutBack).OnComplete([&] {
        ++callbacks;
    });
    runtime.RunFrames(20);
    // Values in mid-flight, kept to show below that a plain kill freezes the properties where they
    // are.
    float scale = ScaleX();
    float alpha = group.alpha;

    // Killing the object also ends the tween of its canvas group; the other object's goes on.
    EXPECT_EQ(Tween::Kill(object), 2u);
    EXPECT_FALSE(Tween::IsTweening(object));
    EXPECT_TRUE(Tween::IsTweening(rect));
    runtime.RunFrames(60);
    EXPECT_EQ(ScaleX(), scale);
    EXPECT_EQ(group.alpha, alpha);
    EXPECT_EQ(callbacks, 1);  // only the untouched tween finished
    // OutBack overshoots its target on the way, but the last step must land exactly on it.
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 50.0f));

    auto handle =
        Tween::AnchoredPosition(rect, {0.0f, 0.0f}, 1.0f).OnComplete([&] { ++callbacks; });
    runtime.RunFrames(5);
    // With true the kill writes the end value and runs the callback before it returns, so the
    // checks below need no further frame.
    EXPECT_EQ(Tween::Kill(rect, true), 1u);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(handle.isActive());
    handle.Kill(true);  // a handle to an ended tween does nothing
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTweenWithoutTouchingItOrCallingBack) {
    auto& image = object.AddComponent<Image>();
    Object& doomed = runtime.CreateObject("Doomed");
    int callbacks = 0;
    Tween::Scale(doomed, 3.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Tween::Alpha(image, 0.0f, 1.0f).SetUnscaled().OnComplete([&] { ++callbacks; });
    runtime.RunFrames(10);

    runtime.Destroy(doomed);
    runtime.Destroy(image);  // a component target, on an object that stays
    runtime.RunFrames(1);    // marked this frame: the tweens already leave them alone
    EXPECT_EQ(runtime.tweens().activeCount(), 0u);
    // Long enough for both 1 s tweens to have finished, had they still been alive.
    runtime.RunFrames(60);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenFixture, DelayedYoyoLoopsPlayBackAndForthAndEndWhereTheyBegan) {
    int callbacks = 0;
    // The delay takes 15 frames and each of the two passes 30, so the tween ends on frame 75. Out
    // and back count as two loops.
    auto handle = Tween::Scale(object, 2.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.25f)
                      .SetLoops(2, LoopMode::Yoyo)
                      .OnComplete([&] { ++callbacks; });
    object.transform().SetLocalScale(glm::vec3(1.5f));  // the start value is read after the delay

    runtime.RunFrames(15);
    EXPECT_EQ(ScaleX(), 1.5f);
    runtime.RunFrames(15);  // half of the first pass
    // Halfway from the late start value 1.5 to 2.0 is 1.75; a start read at creation would have
    // been 1.0.
    EXPECT_NEAR(ScaleX(), 1.75f, 1e-4f);
    runtime.RunFrames(30);  // half of the pass back
    EXPECT_NEAR(ScaleX(), 1.75f, 1e-4f);
    EXPECT_TRUE(handle.isActive());
    runtime.RunFrames(15);
    EXPECT_EQ(ScaleX(), 1.5f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(handle.isActive());
}

TEST_F(TweenFixture, ThrowingSettersAndCallbacksAreLoggedAndEndOnlyTheirTween) {
    LogCapture log;
    // The errors are expected, so they are kept off the console while the capture still records
    // them. The switch is static and has to be turned back on for later tests.
    Log::SetConsoleEnabled(false);
    Tween::To<Object, float>(
        object, [](Object&) { return 0.0f; },
        [](Object&, const float&) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    // Its 0.1 s end within 6 frames, so the callback throws while the scale tween is still
    // running.
    Tween::Value(object, 0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([] {
        throw std::runtime_error("bad callback");
    });
    Tween::Scale(object, 2.0f, 0.5f);
    runtime.RunFrames(30);
    Log::SetConsoleEnabled(true);

    EXPECT_TRUE(log.Contains("Tween of 'Panel' failed and was stopped: bad setter"));
    EXPECT_TRUE(log.Contains("Tween completion callback failed: bad callback"));
    // The scale tween shared its frames with both failures and still reaches its end after 30.
    EXPECT_EQ(ScaleX(), 2.0f);
}

}  // namespace
}  // namespace engine
