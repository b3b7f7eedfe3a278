/*
 * Checks the easing curves at their ends, outside the 0 to 1 range and at sample points between.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Kept by hand: a new curve gets its end points checked once it is listed here.
constexpr Ease kAllEases[] = {
    Ease::Linear,       Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,
    Ease::OutBack,      Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce};

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease ease : kAllEases) {
        // Compared exactly, without a tolerance, so a curve that ends on a rounded value such as
        // 0.9999999 fails.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        // Out of range progress is clamped, never extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease);
    }
}

TEST(Ease, CurvesFollowTheStandardFormulasBetweenTheEnds) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25² = 0.125. In and Out curves mirror each other, so their values
    // at 0.5 add up to 1, as 0.765625 + 0.234375 do for the bounce. OutBounce at 0.9 lands on a
    // later arc than at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},       {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.9f, 0.988125f},  {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

}  // namespace
}  // namespace engine
