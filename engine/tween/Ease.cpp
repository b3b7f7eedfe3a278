/*
 * Turns linear progress into eased progress with pure functions that share no state. EaseValue()
 * clamps its input, settles the two ends itself and picks a formula for the rest, leaving the
 * curves with several branches to the helpers. Back and Elastic results can leave the range 0 to
 * 1, so callers that need the range must clamp the result.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kBack = 1.70158f;             // ~10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
constexpr float kElasticPeriod = 2.0f * std::numbers::pi_v<float> / 3.0f;
constexpr float kElasticPeriodInOut = 2.0f * std::numbers::pi_v<float> / 4.5f;

// Four arcs of one parabola, each reaching 1 where the next begins, so the curve has no jumps.
// This works because n is d squared: the first arc ends at 7.5625 × (1 / 2.75)² = 1, and the
// second dips to 0.75 at t = 1.5 / 2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// At t = 0.5 the wave is -1 and both powers are 1, so both branches give 0.5 and the halves join.
float InOutElastic(float t) {
    float wave = std::sin((20.0f * t - 11.125f) * kElasticPeriodInOut);
    if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * wave) / 2.0f;
    return std::pow(2.0f, -20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

float InOutBack(float t) {
    float u = 2.0f * t;
    if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    // Moves the second half to -1 … 0; at t = 0.5 both formulas give 0.5.
    u -= 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The exponential curves only come close to their ends; pin them so a finished tween lands
    // exactly on its target.
    if (t == 0.0f || t == 1.0f) return t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * std::pow(t - 1.0f, 3.0f) +
                   kBack * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((10.0f * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) +
                   1.0f;
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) /
            // 2 = (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by an Ease value without a case above, which then moves linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    return EnumName(ease);
}

}  // namespace engine
