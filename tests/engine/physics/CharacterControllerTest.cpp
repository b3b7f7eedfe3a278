/*
 * Drives CharacterController through small arenas of boxes and checks where it ends up, whether it
 * is grounded, and which flags and velocity it reports. A test adds a floor and obstacles, places
 * the controller, then alternates one runtime step with one Move per frame, either by a fixed
 * displacement through Walk or by speed and gravity through WalkAtSpeed. Positions are compared at
 * the feet, and most bounds derive from the controller's own radius, skin width and limits.
 * Several tests pair a case that must pass an obstacle with one that must be stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Moves the controller by `motion` once per frame, as a player script would.
void Walk(Runtime& runtime, CharacterController& controller, const glm::vec3& motion, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The frame runs before the move, so on return the caller reads the state left by the last
        // Move, with no frame in between.
        runtime.Step();
        controller.Move(motion);
    }
}

// Undoes the 1 m that AddController adds to the feet position, so it holds for the 2 m tall
// controller built there.
glm::vec3 Feet(const CharacterController& controller) {
    return controller.transform().position() - glm::vec3(0, 1, 0);
}

TEST(CharacterController, WalkingIntoAWallSlidesAlongIt) {
    Runtime runtime;
    AddFloor(runtime);
    AddBox(runtime, "Wall", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
    CharacterController& controller = AddController(runtime, {0, 0.05f, 0});
    int flags = 0;
    for (int i = 0; i < 60; ++i) {
        runtime.Step();
        // Flags are gathered over all frames, since the wall is touched in some of them and not in
        // the first ones.
        flags |= controller.Move({0.1f, -0.05f, 0.1f});
    }
    // Unhindered, 60 steps of 0.1 would carry it 6 m along both x and z. The wall stops x one
    // radius short of its face at 2, and the lower bound proves that it got there at all.
    glm::vec3 feet = Feet(controller);
    EXPECT_LE(feet.x, 2.0f - controller.radius + 1e-3f);
    EXPECT_GT(feet.x, 1.3f);
    // Blocked along x for most of the walk, the z half of each step still went through.
    EXPECT_GT(feet.z, 5.0f);
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_TRUE(controller.isGrounded());
}

TEST(CharacterController, StandsOnAGentleSlopeAndSlidesOffASteepOne) {
    struct Case {
        float degrees;
        bool standsStill;
    };
    for (Case test : {Case{20, true}, Case{60, false}}) {
        Runtime runtime;
        AddFloor(runtime);
        // A long plank tilted about z, its top surface through (0, 10, 0).
        BoxCollider& slope = AddBox(runtime, "Slope", {0, 10, 0}, {30, 1, 4}, {0, 0, test.degrees});
        // After the tilt the box's up axis is its surface normal. The plank is 1 thick, so moving
        // its centre back by half of that puts the top surface through the intended point.
        glm::vec3 normal = slope.transform().up();
        slope.transform().SetPosition(glm::vec3(0, 10, 0) - normal * 0.5f);
        CharacterController& controller = AddController(runtime, {0, 11.5f, 0});
        // Starting 1.5 m above the plank, 40 pushes of 0.15 ask for 6 m downwards, enough to land
        // and, on the steep plank, to be sliding already.
        Walk(runtime, controller, {0, -0.15f, 0}, 40);
        glm::vec3 settled = Feet(controller);
        bool grounded = controller.isGrounded();
        Walk(runtime, controller, {0, -0.15f, 0}, 10);
        // Ten more downward pushes ask for 1.5 m. A standing controller must swallow them within a
        // millimetre, while a sliding one must turn them into more than half a metre of travel.
        float drift = glm::length(Feet(controller) - settled);
        if (test.standsStill) {
            EXPECT_TRUE(grounded) << test.degrees;
            EXPECT_LT(drift, 1e-3f) << test.degrees;
        } else {
            EXPECT_FALSE(grounded) << test.degrees;
            EXPECT_GT(drift, 0.5f) << test.degrees;
            // The horizontal part of a slope's normal points downhill, so a positive dot product
            // means it slid down and not up.
            float downhill = glm::dot(Feet(controller) - settled, glm::vec3(normal.x, 0, normal.z));
            EXPECT_GT(downhill, 0.0f) << test.degrees;
        }
    }
}

TEST(CharacterController, WalksUpAGentleRampButNotASteepOne) {
    for (float degrees : {20.0f, 60.0f}) {
        Runtime runtime;
        AddFloor(runtime);
        // Rising towards +x from the floor at x = 3.
        BoxCollider& ramp = AddBox(runtime, "Ramp", {3, 0, 0}, {12, 1, 4}, {0, 0, degrees});
        ramp.transform().SetPosition(glm::vec3(3, 0, 0) - ramp.transform().up() * 0.5f);
        CharacterController& controller = AddController(runtime, {0, 0.05f, 0});
        // Asks for 5 m along x in total, which on the gentle ramp leads about 2 m past its foot at
        // x = 3.
        Walk(runtime, controller, {0.05f, -0.1f, 0}, 100);
        glm::vec3 feet = Feet(controller);
        // The expected outcome follows the controller's own slopeLimit, which has to lie between
        // the two angles for both branches to run.
        if (degrees < controller.slopeLimit) {
            EXPECT_GT(feet.x, 4.5f) << degrees;
            // The surface height at x is (x - 3) · tan(angle), about 0.55 at x = 4.5 for 20
            // degrees. The tolerance leaves room for the rounded bottom, which touches a slope
            // beside the feet and not under them.
            EXPECT_NEAR(feet.y, (feet.x - 3) * std::tan(glm::radians(degrees)), 0.15f) << degrees;
            EXPECT_TRUE(controller.isGrounded()) << degrees;
        } else {
            EXPECT_LT(feet.x, 3.0f) << degrees;
            EXPECT_LT(feet.y, controller.stepOffset + 0.1f) << degrees;
        }
    }
}

TEST(CharacterController, ClimbsALowStepButNotAHighOne) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (Case test : {Case{0.2f, true}, Case{0.6f, false}}) {
        Runtime runtime;
        AddFloor(runtime);
        // Centred at half its height, the box stands on the floor; it spans x = 2 to 6.
        AddBox(runtime, "Step", {4, test.stepHeight / 2, 0},
               {4, test.stepHeight, 4});  // from x = 2
        CharacterController& controller = AddController(runtime, {0, 0.05f, 0});
        // Lies between the two step heights, 0.2 and 0.6, so one must be climbed and the other
        // must block like a wall.
        controller.stepOffset = 0.3f;
        Walk(runtime, controller, {0.05f, -0.1f, 0}, 100);
        glm::vec3 feet = Feet(controller);
        if (test.climbs) {
            EXPECT_GT(feet.x, 4.0f) << test.stepHeight;
            EXPECT_NEAR(feet.y, test.stepHeight + controller.skinWidth, 0.03f) << test.stepHeight;
            EXPECT_TRUE(controller.isGrounded());
        } else {
            EXPECT_LT(feet.x, 2.0f - controller.radius + 1e-3f) << test.stepHeight;
            EXPECT_LT(feet.y, 0.1f) << test.stepHeight;
        }
    }
}

// Walks at `speed` [m/s] for `frames`, falling under `gravity` [m/s²] while not grounded and
// keeping the landing's downward speed while grounded, as the player script does.
void WalkAtSpeed(Runtime& runtime, CharacterController& controller, float speed, float gravity,
                 int frames) {
    float fall = 0.0f;
    for (int i = 0; i < frames; ++i) {
        runtime.Step();
        float dt = float(runtime.time().deltaTime());
        // Reads the grounded state left by the previous frame's Move. At 60 frames a second and a
        // gravity of 20, each airborne frame adds about 0.33 m/s.
        if (!controller.isGrounded()) fall -= gravity * dt;
        controller.Move(glm::vec3(speed, fall, 0.0f) * dt);
    }
}

TEST(CharacterController, ClimbsStairsAtEveryFrameRate) {
    struct Case {
        double frameSeconds;
        float riser;
        bool climbs;
    };
    constexpr float kTread = 0.4f;
    constexpr int kSteps = 5;
    // The risers lie on both sides of the step offset of 0.4 set below. At 4 m/s a frame covers
    // 0.13 m at 1/30 s but just 0.03 m at 1/144 s, so the climb must not depend on the length of a
    // single move.
    for (Case test :
         {Case{1.0 / 30, 0.25f, true}, Case{1.0 / 60, 0.25f, true}, Case{1.0 / 144, 0.25f, true},
          Case{1.0 / 60, 0.36f, true}, Case{1.0 / 30, 0.5f, false}, Case{1.0 / 60, 0.5f, false},
          Case{1.0 / 144, 0.5f, false}}) {
        Runtime runtime(RuntimeOptions{.frameSeconds = test.frameSeconds});
        AddFloor(runtime);
        // Steps rising towards +x from x = 2, each a box of its own; the top one is a landing.
        for (int i = 0; i < kSteps; ++i) {
            float height = test.riser * float(i + 1);
            float depth = i + 1 < kSteps ? kTread : 12.0f;
            // The x given is the box's centre: the first step spans 2.0 to 2.4, and the landing
            // runs from 3.6 to 15.6.
            AddBox(runtime, "Step", {2 + kTread * float(i) + depth / 2, height / 2, 0},
                   {depth, height, 3});
        }
        CharacterController& controller = AddController(runtime, {0, 0.05f, 0});
        controller.radius = 0.4f;
        controller.stepOffset = 0.4f;
        // About 2.5 s at each frame rate, or 10 m of walking: beyond the last tread at x = 4, yet
        // short of the landing's end.
        WalkAtSpeed(runtime, controller, 4.0f, 20.0f, int(2.5 / test.frameSeconds));
        glm::vec3 feet = Feet(controller);
        std::string label = "riser " + std::to_string(test.riser) + " at 1/" +
                            std::to_string(int(1.0 / test.frameSeconds + 0.5)) + " s";
        if (test.climbs) {
            EXPECT_GT(feet.x, 2 + kTread * kSteps) << label;
            EXPECT_NEAR(feet.y, test.riser * kSteps + controller.skinWidth, 0.03f) << label;
            EXPECT_TRUE(controller.isGrounded()) << label;
        } else {
            EXPECT_LT(feet.x, 2.0f - controller.radius + 1e-3f) << label;
            EXPECT_LT(feet.y, 0.1f) << label;
        }
    }
}

TEST(CharacterController, FallingIsNotGroundedAndLandingIs) {
    Runtime runtime;
    AddFloor(runtime);
    CharacterController& controller = AddController(runtime, {0, 3, 0});
    std::vector<bool> grounded;
    float speed = 0.0f;
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
        // The speed keeps growing after the landing too, so the floor has to stop ever larger
        // downward moves.
        speed += 9.81f / 60.0f;
        controller.Move({0, -speed / 60.0f, 0});
        // Stores changes alone, so the list {false, true} proves a single landing with no flicker
        // afterwards.
        if (grounded.empty() || grounded.back() != controller.isGrounded())
            grounded.push_back(controller.isGrounded());
    }
    EXPECT_EQ(grounded, (std::vector<bool>{false, true}));
    EXPECT_NEAR(Feet(controller).y, controller.skinWidth, 0.02f);
    EXPECT_TRUE(controller.collisionFlags() & kCollidedBelow);
    // Move still asks for a fast fall here; the reported velocity is what was achieved, not what
    // was asked.
    EXPECT_NEAR(controller.velocity().y, 0.0f, 1e-3f);
}

TEST(CharacterController, ReportsTheVelocityItAchieved) {
    Runtime runtime;
    AddFloor(runtime);
    CharacterController& controller = AddController(runtime, {0, 0.05f, 0});
    Walk(runtime, controller, {0.05f, -0.1f, 0}, 5);
    // A step of 0.05 m at 60 frames a second is 3 m/s; the downward part of the move is stopped by
    // the floor.
    EXPECT_NEAR(controller.velocity().x, 0.05f * 60.0f, 1e-3f);
    EXPECT_NEAR(controller.velocity().y, 0.0f, 1e-3f);
}

TEST(CharacterController, OtherControllersBlockIt) {
    Runtime runtime;
    AddFloor(runtime);
    CharacterController& walker = AddController(runtime, {0, 0.05f, 0});
    CharacterController& standing = AddController(runtime, {3, 0.05f, 0});
    // The 4 m asked for would carry the walker past the other one at x = 3; it must halt when the
    // two capsules touch, two radii before that.
    Walk(runtime, walker, {0.05f, -0.1f, 0}, 80);
    EXPECT_LT(Feet(walker).x, 3.0f - 2 * standing.radius + 1e-3f);
}

// A crowd piling into a controller pushes it out of their capsules, but never through a thin
// wall behind it; with no wall there, the push still moves it.
TEST(CharacterController, ACrowdPushesItOutButNotThroughAWall) {
    for (bool wall : {true, false}) {
        Runtime runtime;
        AddFloor(runtime);
        if (wall) AddBox(runtime, "Wall", {9, 2, 0}, {0.4f, 4, 40});  // west face at x = 8.8
        CharacterController& player = AddController(runtime, {8.2f, 0.05f, 0});
        // Overlapping the player and one another, as the crowd's own moves leave them.
        for (float z : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) AddController(runtime, {7.65f, 0.05f, z});
        // The player asks for no sideways motion, so a change in x comes from the crowd
        // overlapping it on its west side. From 8.2 it may go as far as the wall less one radius,
        // but without the wall it must get beyond 8.5.
        Walk(runtime, player, {0, -0.05f, 0}, 5);
        float x = Feet(player).x;
        if (wall)
            EXPECT_LE(x, 8.8f - player.radius + 1e-3f);
        else
            EXPECT_GT(x, 8.5f);
    }
}

}  // namespace
}  // namespace engine::test
