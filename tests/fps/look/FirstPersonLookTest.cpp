/*
 * Drives the look script by direct calls, by mouse and by touch, and checks where the body and its
 * camera end up facing. LookScene adds a player to the inherited touch layout and links the script
 * to the camera and the look area, so fingers fed through Touch reach it when frames run. Yaw is
 * read from the body and pitch from the camera, which inherits the body's turn as its child.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/look/LadderVolume.h"
#include "tests/fps/TouchControlsScene.h"

namespace fps::test {
namespace {

// A body with the look script and a camera child at eye height, beside the touch layout.
class LookScene : public TouchControlsScene {
protected:
    // The base constructor has already registered the types and set lookArea, so both can be used
    // here.
    LookScene() : body(runtime.CreateObject("Player")), view(runtime.CreateObject("Camera")) {
        view.transform().SetParent(&body.transform(), false);
        view.transform().SetLocalPosition({0.0f, 1.75f, 0.0f});
        look = &body.AddComponent<FirstPersonLook>();
        look->camera = engine::Ref<engine::Object>(&view);
        look->lookArea = engine::Ref<TouchLookArea>(lookArea);
        // Mouse movement fed by the tests reaches the script through these two named axes.
        runtime.input().Configure(
            {{.name = "Mouse X", .mouseAxis = "x"}, {.name = "Mouse Y", .mouseAxis = "y"}}, {});
        runtime.RunFrames(1);
    }

    glm::vec3 BodyForward() const { return body.transform().forward(); }
    glm::vec3 ViewForward() const { return view.transform().forward(); }

    engine::Object& body;
    engine::Object& view;
    FirstPersonLook* look = nullptr;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(LookScene, YawTurnsTheBodyAndPitchTiltsOnlyTheCameraWithinItsLimits) {
    // A yaw of 90° turns +z to +x, and the 30° pitch then lifts the camera's forward to about
    // (0.87, 0.5, 0).
    look->Look(90.0f, 30.0f);
    ExpectNear(BodyForward(), {1.0f, 0.0f, 0.0f});
    float up = std::sin(glm::radians(30.0f));
    ExpectNear(ViewForward(), {std::cos(glm::radians(30.0f)), up, 0.0f});

    // 30 + 200 would be 230, so the pitch stops at 80; from there -500 stops it at -80.
    look->Look(0.0f, 200.0f);
    EXPECT_FLOAT_EQ(look->pitch(), 80.0f);
    look->Look(0.0f, -500.0f);
    EXPECT_FLOAT_EQ(look->pitch(), -80.0f);
    ExpectNear(BodyForward(), {1.0f, 0.0f, 0.0f});  // pitch never tilts the body
}

TEST_F(LookScene, MouseLooksOnlyWhileTheCursorIsLocked) {
    runtime.input().FeedMouse(10.0f, 0.0f, 0.0f);
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(look->yaw(), 0.0f);  // the mouse is the UI pointer then

    runtime.input().pointer().SetCursorLocked(true);
    runtime.input().FeedMouse(10.0f, -5.0f, 0.0f);
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(look->yaw(), 10.0f * look->mouseSensitivity);
    EXPECT_FLOAT_EQ(look->pitch(), -5.0f * look->mouseSensitivity);
}

TEST_F(LookScene, DraggingTheLookAreaTurnsButADragThatStartsOnAControlDoesNot) {
    Touch(1, {960.0f, 540.0f});
    // This frame lets the area take the press first, so that the next Touch counts as a drag from
    // there.
    runtime.RunFrames(1);
    Touch(1, {1060.0f, 490.0f});  // right 100 px and up 50 px
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(look->yaw(), 100.0f * look->touchSensitivity);
    EXPECT_FLOAT_EQ(look->pitch(), 50.0f * look->touchSensitivity);
    Lift(1);
    runtime.RunFrames(2);

    float yaw = look->yaw();
    Touch(2, ButtonCentre("Fire"));
    runtime.RunFrames(1);
    // The finger ends 300 px left of the centre of a 160 px wide button, well over the look area,
    // yet the drag still belongs to the button.
    Touch(2, ButtonCentre("Fire") + glm::vec2(-300.0f, 0.0f));
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(look->yaw(), yaw);
}

TEST_F(LookScene, ClimbingKeepsTheYawNearTheLaddersFacing) {
    engine::Object& ladder = runtime.CreateObject("Ladder");
    ladder.transform().SetPosition({4.0f, 0.0f, 2.0f});
    ladder.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto& volume = ladder.AddComponent<LadderVolume>();
    ExpectNear(volume.LadderForward(), {1.0f, 0.0f, 0.0f});
    // The hold point takes x and z from the ladder and keeps the height of the point passed in.
    ExpectNear(volume.HoldPoint({3.0f, 1.5f, 0.0f}), {4.0f, 1.5f, 2.0f});

    look->climbing = true;
    look->ladderforward = volume.LadderForward();
    look->Look(-80.0f, 0.0f);  // would face 170° away from the rungs
    EXPECT_NEAR(look->yaw(), 90.0f - look->climbYawLimit, 1e-3f);
    look->climbing = false;
    // Off the ladder the limit is gone and turning goes on from the clamped yaw: with a limit of
    // 60 that is 30, and 30 - 100 = -70. Had the unclamped -80 been kept, the result would be
    // -180.
    look->Look(-100.0f, 0.0f);
    EXPECT_NEAR(look->yaw(), -70.0f, 1e-3f);
}

}  // namespace
}  // namespace fps::test
