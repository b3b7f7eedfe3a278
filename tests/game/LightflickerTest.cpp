/*
 * Steps a lamp through 600 frames and checks that Lightflicker keeps the light's intensity within
 * its two limits while still varying it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/runtime/Runtime.h"
#include "game/Lightflicker.h"

namespace game {
namespace {

TEST(Lightflicker, TheIntensityWandersWithinItsLimits) {
    engine::Runtime runtime;
    engine::Object& lamp = runtime.CreateObject("Lamp");
    auto& light = lamp.AddComponent<engine::Light>();
    auto& flicker = lamp.AddComponent<Lightflicker>();
    flicker.minFlickerIntensity = 0.5f;
    flicker.maxFlickerIntensity = 2.5f;
    std::set<int> seen;  // tenths of intensity met
    for (int i = 0; i < 600; ++i) {
        runtime.Step();
        ASSERT_GE(light.intensity, 0.5f);
        ASSERT_LE(light.intensity, 2.5f);
        // The cast truncates, so 1.37 counts as 13; the limits allow 5 to 25, and at least six
        // different values must turn up.
        seen.insert(static_cast<int>(light.intensity * 10.0f));
    }
    EXPECT_GE(flicker.randomintensity, 0.0f);
    EXPECT_LE(flicker.randomintensity, 6.0f);
    EXPECT_GT(seen.size(), 5u);  // it flickers rather than standing still
}

}  // namespace
}  // namespace game
