/*
 * Simulates rigid bodies in small scenes and checks their motion against simple mechanics:
 * falling, impulses, constraints, kinematic control, layer filtering and a hinge. AddCrate makes a
 * 1 m box with a body on the same object; a test sets the body's properties, runs the runtime for
 * a time or frame by frame, and reads the pose back from the transform. Writing the transform is
 * also how the tests place bodies and drive kinematic ones. Tolerances leave room for the solver
 * and for fixed steps that do not line up with frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

Rigidbody& AddCrate(Runtime& runtime, const glm::vec3& position, int layer = 0) {
    BoxCollider& box = AddBox(runtime, "Crate", position, {1, 1, 1});
    box.object().SetLayer(layer);
    return box.object().AddComponent<Rigidbody>();
}

TEST(Rigidbody, FallsOntoTheFloorAndComesToRest) {
    Runtime runtime;
    AddFloor(runtime);
    Rigidbody& crate = AddCrate(runtime, {0, 5, 0});
    runtime.RunFor(0.5);
    // Free fall: 5 − ½·g·t² at t = 0.5 s.
    EXPECT_NEAR(crate.transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_LT(crate.velocity().y, -4.0f);
    runtime.RunFor(3.0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(crate.velocity()), 0.05f);
}

TEST(Rigidbody, ItsChildCollidersMoveWithItAndDoNotPushIt) {
    Runtime runtime;
    AddFloor(runtime);
    Rigidbody& crate = AddCrate(runtime, {0, 0.5f, 0});
    Object& handle = runtime.CreateObject("Handle");
    handle.transform().SetParent(&crate.transform(), false);
    handle.transform().SetLocalPosition({0.8f, 0, 0});  // half inside the crate's own box
    auto& grip = handle.AddComponent<BoxCollider>();
    // With its centre at 0.8, the grip spans x = 0.3 to 1.3 and overlaps the crate, which ends at
    // 0.5. If the two collided, the body would be pushed off its place during the next two
    // seconds.
    grip.size = {1, 0.5f, 0.5f};
    runtime.RunFor(2.0);
    EXPECT_NEAR(glm::length(crate.transform().position() - glm::vec3(0, 0.5f, 0)), 0.0f, 0.02f);
    // Moved with its body, the child is where the ray finds it.
    crate.transform().SetPosition({4, 0.5f, 0});
    runtime.RunFor(0.5);
    RaycastHit hit;
    // At x = 5.1 the ray passes the crate, which ends at 4.5, and can meet just the grip, now
    // spanning 4.3 to 5.3. Its top lies at 0.5 + 0.25 = 0.75.
    ASSERT_TRUE(Physics::Raycast({5.1f, 3, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &grip);
    EXPECT_NEAR(hit.point.y, 0.75f, 0.02f);
}

TEST(Rigidbody, TheTransformMovesEveryFrameBetweenFixedSteps) {
    // 60 frames a second over 50 steps: some frames hold no step, yet the pose moves on.
    Runtime runtime;
    Rigidbody& crate = AddCrate(runtime, {0, 0, 0});
    crate.useGravity = false;
    runtime.RunFrames(2);
    crate.SetVelocity({1, 0, 0});
    float last = crate.transform().position().x;
    for (int i = 0; i < 30; ++i) {
        runtime.Step();
        float now = crate.transform().position().x;
        // At 1 m/s a frame should advance about 0.017 m; a pose that moved in fixed steps alone
        // would stand still in some frames and fail here.
        EXPECT_GT(now, last + 1e-4f) << "frame " << i;
        last = now;
    }
}

TEST(Rigidbody, ForcesImpulsesAndConstraints) {
    Runtime runtime;
    Rigidbody& crate = AddCrate(runtime, {0, 0, 0});
    crate.mass = 2.0f;
    crate.useGravity = false;
    crate.constraints.freezePositionY = true;
    runtime.Step();
    crate.AddForce({4, 6, 0}, ForceMode::Impulse);
    runtime.RunFrames(3);
    // An impulse is divided by the mass: 4 / 2 = 2 m/s along x. Along y the same rule would give 3
    // m/s, but that axis is frozen.
    EXPECT_NEAR(crate.velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(crate.velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(crate.transform().position().y, 0.0f, 1e-4f);
}

TEST(Rigidbody, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
    Runtime runtime;
    Rigidbody& crate = AddCrate(runtime, {0, 2, 0});
    crate.isKinematic = true;
    crate.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    runtime.RunFor(1.0);
    // Compared exactly, because the simulation must not write to a kinematic body's pose at all.
    EXPECT_EQ(crate.transform().position(), glm::vec3(0, 2, 0));
    // Turned simulated at run time, as a ragdoll's limbs are at death, it falls.
    crate.isKinematic = false;
    runtime.RunFor(0.5);
    // Half a second of free fall is about 1.2 m, which takes it from 2 to roughly 0.8.
    EXPECT_LT(crate.transform().position().y, 1.0f);
}

TEST(Rigidbody, LayersTheProjectKeepsApartPassThroughEachOther) {
    std::filesystem::path content = std::filesystem::path(testing::TempDir()) / "physics-layers";
    std::filesystem::create_directories(content);
    // A layer's number is its index in this array, so "Ground" is 11 and "Ragdoll" is 14, the
    // numbers used below. The temporary stream closes at the end of the statement, so the file is
    // complete before the Runtime reads it.
    std::ofstream(content / "project.json") << R"({
        "layers": ["Default", "", "", "", "", "", "", "", "", "", "", "Ground", "", "", "Ragdoll"],
        "ignoreLayerCollisions": [["Ragdoll", "Ground"]]})";
    Runtime runtime({.contentDir = content.string()});
    ASSERT_TRUE(runtime.projectValid());
    EXPECT_FALSE(runtime.physics().LayersCollide(14, 11));
    EXPECT_TRUE(runtime.physics().LayersCollide(14, 0));
    BoxCollider& floor = AddFloor(runtime);
    floor.object().SetLayer(11);
    Rigidbody& limb = AddCrate(runtime, {0, 1, 0}, 14);
    // The control case: it stands over the same floor but on the default layer, so it must land
    // while the limb falls through.
    Rigidbody& crate = AddCrate(runtime, {3, 1, 0}, 0);
    runtime.RunFor(1.5);
    EXPECT_LT(limb.transform().position().y, -2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

// Pairs are found only around simulated bodies; kinematic ones must still meet them: a crate
// lands on a kinematic platform, and one left to fall asleep on the floor is woken and shoved by a
// kinematic paddle moved into it.
TEST(Rigidbody, KinematicBodiesCarryAndPushSimulatedOnes) {
    Runtime runtime;
    AddFloor(runtime);
    Rigidbody& platform = AddCrate(runtime, {4, 1, 0});
    platform.isKinematic = true;
    Rigidbody& carried = AddCrate(runtime, {4, 3, 0});
    Rigidbody& resting = AddCrate(runtime, {0, 0.5f, 0});
    Rigidbody& paddle = AddCrate(runtime, {-2, 0.5f, 0});
    paddle.isKinematic = true;
    runtime.RunFor(4.0);
    // The platform's top is at 1.5, and the carried crate's centre rests half a metre above it.
    EXPECT_NEAR(carried.transform().position().y, 2.0f, 0.02f);
    EXPECT_TRUE(resting.IsSleeping());
    for (int frame = 1; frame <= 60; ++frame) {
        // Slides the paddle from x = -2 to 0 within 60 frames. Its front face ends at 0.5, so the
        // resting crate's centre must be shoved to about 1.0.
        paddle.transform().SetPosition({-2.0f + 2.0f * float(frame) / 60.0f, 0.5f, 0});
        runtime.Step();
    }
    EXPECT_GT(resting.transform().position().x, 0.6f);
}

TEST(Rigidbody, AHingeKeepsAPendulumAtItsLength) {
    Runtime runtime;
    Rigidbody& pivot = AddCrate(runtime, {0, 5, 0});
    pivot.isKinematic = true;
    Rigidbody& bob = AddCrate(runtime, {2, 5, 0});
    auto& hinge = bob.object().AddComponent<HingeJoint>();
    hinge.connectedBody = Ref<Rigidbody>(&pivot);
    // Given in the bob's own space: from its start at (2, 5, 0) this reaches the pivot's centre.
    // The z axis then leaves it to swing in the xy plane.
    hinge.anchor = {-2, 0, 0};
    hinge.axis = {0, 0, 1};
    float lowest = 5.0f;
    for (int i = 0; i < 120; ++i) {
        runtime.Step();
        glm::vec3 at = bob.transform().position();
        EXPECT_NEAR(glm::length(at - glm::vec3(0, 5, 0)), 2.0f, 0.05f) << "frame " << i;
        lowest = std::min(lowest, at.y);
    }
    // The lowest point of a 2 m swing about y = 5 is 3.0, so the bob must come close to the
    // bottom.
    EXPECT_LT(lowest, 3.2f);  // it swung down, not stood still
}

}  // namespace
}  // namespace engine::test
