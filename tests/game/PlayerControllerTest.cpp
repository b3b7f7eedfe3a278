/*
 * Drives the player controller through fed input and fixed frames of 1/64 s, then reads the
 * outcome from the body, the controller's fields and the attached sound and UI components. Most
 * tests first let the rig settle on the floor, since it starts slightly above it. Fed axes and
 * held buttons stay in force across frames until they are fed again, and several tests build on
 * that. Settings such as gravity, regen and the sound lists are changed directly on the controller
 * to isolate one rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fps/look/LadderVolume.h"
#include "fps/weapons/WeaponSelector.h"
#include "tests/game/PlayerRig.h"

namespace game::test {
namespace {

// Steps until the body moves up: the frame of a jump. -1 when none comes within `seconds`.
double StepUntilJump(PlayerRig& rig, double seconds) {
    // The time limit is fixed on entry. A jump leaves at 2 m/s and still rises at 1.6875 m/s a
    // frame later, so 1 m/s tells it apart from standing.
    for (double end = rig.now() + seconds; rig.now() < end;) {
        rig.runtime->Step();
        if (rig.body->velocity().y > 1.0f) return rig.now();
    }
    return -1.0;
}

// Steps until the body is back on the ground; the time of that frame.
double StepUntilLanded(PlayerRig& rig) {
    // Gives up after 256 frames, which is 4 s. It steps before looking, so a body already on the
    // ground still costs one frame.
    for (int i = 0; i < 256; ++i) {
        rig.runtime->Step();
        if (rig.body->isGrounded()) return rig.now();
    }
    return -1.0;
}

TEST(PlayerController, SprintRunsForwardAtRunSpeedIgnoringSidewaysInputUnlessCrouched) {
    PlayerRig rig;
    ASSERT_TRUE(rig.Settle());
    rig.input().FeedVirtualButton("Sprint", true);
    rig.input().FeedAxis("Horizontal", 1.0f);
    // No "Vertical" input is fed: the forward speed of 8 m/s comes from Sprint alone.
    rig.runtime->RunFor(0.5);
    glm::vec3 velocity = rig.body->velocity();
    EXPECT_TRUE(rig.controller->running);
    EXPECT_NEAR(velocity.z, 8.0f, 0.05f);
    EXPECT_NEAR(velocity.x, 0.0f, 0.05f);

    // Crouching stops the run: the sideways input counts again, at crouching speed.
    rig.input().FeedButtonTap("Crouch");
    // Sprint and the sideways axis are both still held here, so the change in speed is due to the
    // crouch.
    rig.runtime->RunFor(0.5);
    velocity = rig.body->velocity();
    EXPECT_TRUE(rig.controller->crouching);
    EXPECT_FALSE(rig.controller->running);
    EXPECT_NEAR(velocity.x, 1.0f, 0.05f);
    EXPECT_NEAR(velocity.z, 0.0f, 0.05f);
}

TEST(PlayerController, AJumpLeavesAtTwoMetresASecondAndGravityTakesTwentyASecond) {
    PlayerRig rig;
    ASSERT_TRUE(rig.Settle());
    // The on-screen button is used because a keyboard jump would be held back for 1.5 s after the
    // landing in Settle, far beyond the 0.1 s allowed below.
    rig.input().FeedVirtualButton("Jump", true);
    ASSERT_GT(StepUntilJump(rig, 0.1), 0.0);
    EXPECT_NEAR(rig.body->velocity().y, 2.0f, 1e-3f);
    rig.runtime->Step();
    EXPECT_NEAR(rig.body->velocity().y, 2.0f - 20.0f * kRigFrame, 1e-3f);
    // Up and down again in 2 × 2 / 20 seconds, give or take a frame.
    double airborneFrom = rig.now() - kRigFrame;
    // One frame has run since take-off, which is why airborneFrom lies a frame before the current
    // time.
    double landed = StepUntilLanded(rig);
    EXPECT_NEAR(landed - airborneFrom, 0.2, 2 * kRigFrame);
}

TEST(PlayerController, TheKeyboardJumpWaitsAnIntervalAfterLandingButTheOnScreenJumpDoesNot) {
    PlayerRig rig;
    ASSERT_TRUE(rig.Settle());
    double landed = rig.now();
    rig.input().FeedButton("Jump", true);
    double jumped = StepUntilJump(rig, 3.0);
    ASSERT_GT(jumped, 0.0);
    // Blocked until 1.5 s after the landing frame, the last one counted in the air.
    EXPECT_GE(jumped - landed, 1.5 - kRigFrame);
    EXPECT_LE(jumped - landed, 1.5 + kRigFrame);

    // Released so that the next jump can come only from the on-screen button.
    rig.input().FeedButton("Jump", false);
    ASSERT_GT(StepUntilLanded(rig), 0.0);
    double landedAgain = rig.now();
    rig.input().FeedVirtualButton("Jump", true);
    double tapped = StepUntilJump(rig, 0.5);
    ASSERT_GT(tapped, 0.0);
    EXPECT_LE(tapped - landedAgain, 2 * kRigFrame);
}

TEST(PlayerController, ALandingHurtsOnlyAfterMoreThanTheThresholdInTheAir) {
    struct Case {
        // Time in the air decides the damage, and once past the threshold the whole time is
        // charged, not just the excess. 129 frames are 2.015625 s, which at 20 points a second
        // costs 40.3125 and leaves 59.6875; 128 frames are exactly 2 s and cost nothing.
        int framesInAir;
        float hitpointsAfter;
    };
    // falldamage 10, falltreshold 2: 2.5 s costs 2.5 × 10 × 2; exactly 2 s costs nothing.
    for (Case c : {Case{160, 50.0f}, Case{128, 100.0f}, Case{129, 100.0f - 2.0f * 10 * 129 / 64}}) {
        SCOPED_TRACE(std::to_string(c.framesInAir) + " frames in the air");
        PlayerRig rig;
        rig.controller->falldamage = 10.0f;
        // Without this, healing could blur the exact hit points compared below.
        rig.controller->regen = 0.0f;
        // Hovers a metre up without gravity, then drops onto the floor in the last frame.
        rig.player->transform().SetPosition({0, 1, 0});
        rig.controller->gravity = 0.0f;
        // The landing frame counts as time in the air too, so one frame is held back for it: 159
        // here and 1 below make 160.
        rig.runtime->RunFrames(c.framesInAir - 1);
        ASSERT_FALSE(rig.body->isGrounded());
        rig.controller->gravity = 8192.0f;  // 128 m/s in one frame: two metres, onto the floor
        rig.runtime->Step();
        ASSERT_TRUE(rig.body->isGrounded());
        EXPECT_FLOAT_EQ(rig.controller->hitpoints, c.hitpointsAfter);
    }
}

TEST(PlayerController, ALowCeilingKeepsThePlayerFromCrouchingAndFromStandingUp) {
    PlayerRig rig;
    ASSERT_TRUE(rig.Settle());
    // Its underside 2.1 m above the feet: over the standing head, within the 2.2 m needed.
    engine::Object& ceiling = rig.AddBox("Ceiling", {0, 2.6f, 0}, {4, 1, 4});
    rig.input().FeedButtonTap("Crouch");
    rig.runtime->RunFrames(3);
    EXPECT_FALSE(rig.controller->crouching);
    EXPECT_FLOAT_EQ(rig.body->height, 2.0f);

    ceiling.transform().SetPosition({0, 20, 0});
    // The ceiling gets a frame in its new place before the next tap asks for headroom.
    rig.runtime->Step();
    rig.input().FeedButtonTap("Crouch");
    rig.runtime->RunFrames(3);
    ASSERT_TRUE(rig.controller->crouching);
    EXPECT_FLOAT_EQ(rig.body->height, 1.0f);
    // Half the height, which keeps the feet at the object's origin: the capsule spans 0 to 1 m, as
    // it spanned 0 to 2 m standing.
    EXPECT_FLOAT_EQ(rig.body->center.y, 0.5f);

    ceiling.transform().SetPosition({0, 1.8f, 0});  // underside 1.3 m up: over the crouched head
    rig.runtime->Step();
    rig.input().FeedButtonTap("Crouch");
    rig.runtime->RunFrames(3);
    EXPECT_TRUE(rig.controller->crouching);
    // The rig puts the camera at 1.75 m. A further second under the ceiling must leave it at
    // crouched eye height, so the refused tap has not raised it.
    rig.runtime->RunFor(1.0);
    EXPECT_NEAR(rig.camera->transform().localPosition().y, 0.9f, 0.05f);
}

TEST(PlayerController, OnALadderThePlayerClimbsWithForwardInputAndHangsWithout) {
    PlayerRig rig;
    auto& selector = rig.player->AddComponent<fps::WeaponSelector>();
    // Spans 0 to 4 m in height and -0.2 to 0.8 m in z, so the player at the origin already stands
    // inside it.
    engine::Object& ladder = rig.AddBox("Ladder", {0, 2, 0.3f}, {1, 4, 1});
    ladder.GetComponent<engine::BoxCollider>()->isTrigger = true;
    ladder.AddComponent<fps::LadderVolume>();
    ASSERT_TRUE(rig.Settle());
    rig.runtime->RunFor(0.1);
    ASSERT_TRUE(rig.controller->climbladder);

    rig.input().FeedAxis("Vertical", 1.0f);
    rig.runtime->RunFor(0.5);
    float climbed = rig.player->transform().position().y;
    EXPECT_NEAR(climbed, 1.0f, 0.1f);  // 2 m/s up the ladder
    EXPECT_TRUE(selector.hideweapons);

    rig.input().FeedAxis("Vertical", 0.0f);
    rig.runtime->RunFor(0.5);
    EXPECT_NEAR(rig.player->transform().position().y, climbed, 0.05f);  // no gravity on it

    rig.input().FeedAxis("Vertical", -1.0f);  // down to the floor and off the ladder's hold
    // The climb of about 1 m takes half a second to undo at 2 m/s; the rest is margin.
    rig.runtime->RunFor(1.0);
    EXPECT_TRUE(rig.body->isGrounded());
    EXPECT_FALSE(selector.hideweapons);
}

TEST(PlayerController, TheMovementLoopFollowsTheGaitAndPausesInTheAir) {
    PlayerRig rig(QUILLON_SOURCE_DIR "/content");
    engine::Object& voice = rig.runtime->CreateObject("Voice");
    auto& steps = rig.player->AddComponent<engine::AudioSource>();
    auto& other = voice.AddComponent<engine::AudioSource>();
    steps.playOnAwake = other.playOnAwake = false;
    // The first source carries the movement loop and the second the one-shots, so each can be
    // checked on its own.
    rig.controller->myAudioSource = &steps;
    rig.controller->myAudioSource2 = &other;
    rig.controller->walkloop = {"Sounds/Click"};
    rig.controller->runloop = {"Sounds/CountdownTick"};
    rig.controller->landclip = {"Sounds/Click"};
    ASSERT_TRUE(rig.Settle());
    rig.runtime->RunFor(1.0);
    EXPECT_FALSE(steps.isPlaying());  // standing still

    rig.input().FeedAxis("Vertical", 1.0f);
    rig.runtime->RunFor(0.3);
    EXPECT_EQ(steps.clip.path(), "Sounds/Click");
    EXPECT_TRUE(steps.isPlaying());
    rig.input().FeedVirtualButton("Sprint", true);
    rig.runtime->RunFor(0.3);
    EXPECT_EQ(steps.clip.path(), "Sounds/CountdownTick");
    EXPECT_TRUE(steps.isPlaying() && !steps.isPaused());

    rig.input().FeedVirtualButton("Jump", true);
    ASSERT_GT(StepUntilJump(rig, 0.1), 0.0);
    rig.runtime->Step();
    EXPECT_TRUE(steps.isPaused());
    ASSERT_EQ(other.oneShotCount(), 0u);  // no take-off sound is set
    ASSERT_GT(StepUntilLanded(rig), 0.0);
    EXPECT_EQ(other.oneShotCount(), 1u);  // the landing
    rig.runtime->RunFor(0.1);
    EXPECT_FALSE(steps.isPaused());
}

TEST(PlayerController, HitPointsRegenerateFromFortyToFullInSixTenthsOfASecond) {
    PlayerRig rig;
    ASSERT_TRUE(rig.Settle());
    rig.controller->Damage(60.0f);
    EXPECT_FLOAT_EQ(rig.controller->hitpoints, 40.0f);
    rig.runtime->RunFor(0.3);
    // Regeneration runs at 100 points a second: 0.3 s adds 30 to the 40 left. The tolerance is one
    // frame's gain, 1.5625.
    EXPECT_NEAR(rig.controller->hitpoints, 70.0f, 100.0f * kRigFrame);
    rig.runtime->RunFor(0.3 + kRigFrame);
    EXPECT_GE(rig.controller->hitpoints, 100.0f);
    // Kept instead of a plain 100, since the check above lets the last frame's gain end past it.
    // What matters is that the value then stays put.
    float full = rig.controller->hitpoints;
    rig.runtime->RunFor(0.5);
    EXPECT_FLOAT_EQ(rig.controller->hitpoints, full);
}

TEST(PlayerController, AtFortyHitPointsThePainOverlayFadesToSixTenthsAndTheTextShowsFour) {
    PlayerRig rig;
    engine::Object& hud = rig.runtime->CreateObject("Hud");
    auto& pain = hud.AddComponent<engine::Image>();
    auto& text = hud.AddComponent<engine::Text>();
    rig.controller->painflashtexture = &pain;
    rig.controller->healthtext = &text;
    rig.controller->regen = 0.0f;
    ASSERT_TRUE(rig.Settle());
    EXPECT_NEAR(pain.color.a, 0.0f, 1e-4f);
    EXPECT_EQ(text.text, "10");

    rig.controller->Damage(60.0f);
    rig.runtime->Step();
    EXPECT_LT(pain.color.a, 0.1f);  // fades, does not jump
    rig.runtime->RunFor(2.0);
    // The overlay's target is the missing share of health, 1 - 40 / 100 = 0.6, and the text shows
    // a tenth of the hit points.
    EXPECT_NEAR(pain.color.a, 0.6f, 0.01f);
    EXPECT_EQ(text.text, "4");
    // Halves round to the even neighbour.
    rig.controller->hitpoints = 85.0f;
    // 85 / 10 is 8.5, midway between 8 and 9.
    rig.runtime->Step();
    EXPECT_EQ(text.text, "8");
}

TEST(PlayerController, TwoHurtsInARowNeverPlayTheSameClip) {
    PlayerRig rig;
    rig.controller->hurtsounds = {{"Sounds/Hurt1"}, {"Sounds/Hurt2"}, {"Sounds/Hurt3"}};
    // Slot 0 holds the clip just played.
    std::string previous = rig.controller->hurtsounds[0].path();
    std::vector<std::string> played;
    for (int i = 0; i < 60; ++i) {
        // Zero damage still plays a hurt sound, so 60 hurts in a row leave the hit points alone.
        rig.controller->Damage(0.0f);
        std::string now = rig.controller->hurtsounds[0].path();
        // On the first pass this compares with the clip that began in slot 0, which counts as
        // already played.
        EXPECT_NE(now, previous);
        played.push_back(now);
        previous = now;
    }
    // Every clip still comes round.
    for (const char* clip : {"Sounds/Hurt1", "Sounds/Hurt2", "Sounds/Hurt3"})
        EXPECT_NE(std::find(played.begin(), played.end(), clip), played.end()) << clip;
}

TEST(PlayerController, FewerThanTwoHurtSoundsStillHurt) {
    for (size_t count : {0u, 1u}) {
        SCOPED_TRACE(std::to_string(count) + " hurt sounds");
        PlayerRig rig;
        rig.controller->hurtsounds.assign(count, {"Sounds/Hurt1"});
        rig.controller->Damage(30.0f);
        // With no second clip to pick, the damage must still land: 30 leaves 70, and 80 more stops
        // at 0, not -10. No frame runs in between, so nothing regenerates.
        rig.controller->Damage(80.0f);
        EXPECT_FLOAT_EQ(rig.controller->hitpoints, 0.0f);
        EXPECT_EQ(rig.controller->hurtsounds.size(), count);
    }
}

}  // namespace
}  // namespace game::test
