/*
 * Checks how a finger's place on the stick becomes axis values and a handle position. The
 * parameterised test puts a finger at a point given in stick radii and compares the axes, read by
 * name and from the component, with the handle's offset. The remaining tests use the shared scene
 * directly and cover dragging, release, hiding and the one-frame delay between a finger and the
 * axes.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/fps/TouchControlsScene.h"

namespace fps::test {
namespace {

struct StickCase {
    const char* name;
    glm::vec2 finger;  // [stick radii from the centre, up positive]
    glm::vec2 axes;    // reported, with the default dead zone of 0.1
    glm::vec2 handle;  // [canvas units from the centre]
};

void PrintTo(const StickCase& c, std::ostream* out) {
    *out << c.name;
}

// The scene is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in the Test base a second time.
class JoystickAxes : public TouchControlsScene, public ::testing::WithParamInterface<StickCase> {};

TEST_P(JoystickAxes, ReportTheFingerPastTheDeadZoneByNameAndDirectly) {
    const StickCase& c = GetParam();
    Touch(1, OnStick(c.finger));
    // The first frame delivers the press to the stick and the second makes the axes readable.
    runtime.RunFrames(2);
    const engine::Input& input = runtime.input();
    EXPECT_NEAR(input.GetVirtualAxis("Joystick Horizontal"), c.axes.x, 1e-3f);
    EXPECT_NEAR(input.GetVirtualAxis("Joystick Vertical"), c.axes.y, 1e-3f);
    EXPECT_NEAR(stick->horizontal(), c.axes.x, 1e-3f);
    EXPECT_NEAR(stick->vertical(), c.axes.y, 1e-3f);
    EXPECT_NEAR(handle->anchoredPosition.x, c.handle.x, 0.5f);
    EXPECT_NEAR(handle->anchoredPosition.y, c.handle.y, 0.5f);
}

// Past the dead zone the reach is stretched to the full range: (0.55 - 0.1) / (1 - 0.1) = 0.5. The
// handle ignores the dead zone and sits under the finger, at 0.55 * 150 = 82.5. {0.05, 0.05} is
// about 0.07 long, inside the zone, so the axes stay 0 while the handle moves 7.5 each way.
INSTANTIATE_TEST_SUITE_P(
    Fingers, JoystickAxes,
    ::testing::Values(StickCase{"InsideTheDeadZone", {0.05f, 0.05f}, {0, 0}, {7.5f, 7.5f}},
                      StickCase{"RightRim", {1.0f, 0.0f}, {1, 0}, {150, 0}},
                      StickCase{"Up", {0.0f, 1.0f}, {0, 1}, {0, 150}},
                      StickCase{"HalfwayRescaled", {0.55f, 0.0f}, {0.5f, 0}, {82.5f, 0}},
                      StickCase{"Diagonal", {-0.6f, 0.8f}, {-0.6f, 0.8f}, {-90, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchControlsScene, StickFollowsSmallAndLargeMovesAndReturnsToCentreOnRelease) {
    Touch(1, OnStick({0.5f, 0.0f}));
    runtime.RunFrames(2);
    // Two pixels: below the UI's drag threshold, still followed.
    Touch(1, OnStick({0.5f, 0.0f}) + glm::vec2(0.0f, -2.0f));
    runtime.RunFrames(2);
    EXPECT_NEAR(handle->anchoredPosition.y, 2.0f, 0.1f);
    EXPECT_TRUE(stick->held());

    // Dragged far past the rim: the handle stays on it, the axis at its end.
    Touch(1, OnStick({0.0f, -3.0f}));
    runtime.RunFrames(2);
    EXPECT_NEAR(handle->anchoredPosition.y, -150.0f, 0.01f);
    EXPECT_NEAR(stick->vertical(), -1.0f, 1e-5f);

    Lift(1);
    // The handle is back in the frame of the lift, while the value needs one frame more.
    runtime.RunFrames(1);
    EXPECT_EQ(handle->anchoredPosition, glm::vec2(0.0f));
    runtime.RunFrames(1);
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->held());
}

TEST_F(TouchControlsScene, AxesChangeInTheFrameAfterTheFingerLikeOtherInput) {
    Touch(1, OnStick({1.0f, 0.0f}));
    runtime.RunFrames(1);  // the UI sees the press after this frame's Update
    EXPECT_EQ(stick->horizontal(), 0.0f);
    runtime.RunFrames(1);
    EXPECT_EQ(stick->horizontal(), 1.0f);
}

TEST_F(TouchControlsScene, HidingTheStickWhileHeldCentresIt) {
    Touch(1, OnStick({1.0f, 0.0f}));
    runtime.RunFrames(2);
    // The finger is never lifted, so hiding alone must clear the axis and the handle.
    stick->object().SetActive(false);
    runtime.RunFrames(1);
    EXPECT_EQ(runtime.input().GetVirtualAxis("Joystick Horizontal"), 0.0f);
    EXPECT_EQ(handle->anchoredPosition, glm::vec2(0.0f));
}

}  // namespace
}  // namespace fps::test
