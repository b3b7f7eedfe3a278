#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Template.h"
#include "game/playercontroller.h"
#include "tests/game/NpcTestScene.h"
#include "tests/game/PlayerRig.h"

namespace game::test {
namespace {

using EnemyState = NpcBehaviour::AIState;

struct Animation {
    bool wandering, chasing, attacking;
};
Animation AnimationOf(const engine::Object& enemy) {
    const auto* animator = enemy.GetComponent<engine::Animator>();
    return {animator->GetBool("Wandering"), animator->GetBool("Chasing"),
            animator->GetBool("Attacking")};
}

TEST(NpcBehaviour, AShotEnemyChasesFromTheNextFrameWhereverThePlayerIs) {
    NpcScene scene;
    engine::Object& point = scene.AddPoint({0, 0, 8});
    engine::Object& enemy = scene.AddEnemy({0, 0, 0}, {point.ref()});
    scene.PlacePlayer({0, 0, -25});  // behind it and out of any view
    scene.Step(10);
    auto* brain = enemy.GetComponent<NpcBehaviour>();
    ASSERT_EQ(brain->aiState, EnemyState::Wandering);
    enemy.GetComponent<NpcHealthManager>()->GetDamage(0.0f);
    scene.Step();
    EXPECT_EQ(brain->aiState, EnemyState::Chasing);
    EXPECT_EQ(enemy.GetComponent<engine::NavMeshAgent>()->destination(), glm::vec3(0, 0, -25));
    const Animation shown = AnimationOf(enemy);
    EXPECT_TRUE(!shown.wandering && shown.chasing && !shown.attacking);
}

// The attack range is stoppingDistance (2 m) from the player, in 3D; only strictly inside it
// does the enemy turn toward the player.
TEST(NpcBehaviour, AttacksWithinStoppingDistanceAndTurnsOnlyStrictlyInside) {
    struct Case {
        glm::vec3 player;
        EnemyState state;
        bool turns;
    };
    const Case cases[] = {
        {{2.0f, 0, 0}, EnemyState::Attacking, false},
        {{1.5f, 0, 0}, EnemyState::Attacking, true},
        {{2.01f, 0, 0}, EnemyState::Chasing, false},
        {{1.2f, 1.2f, 0}, EnemyState::Attacking, true},  // on a ledge: tilts up toward it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player.x);
        NpcScene scene;
        engine::Object& enemy = scene.AddEnemy({0, 0, 0});
        // Hold it in place: the agent would otherwise close in and change the distance.
        enemy.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        scene.PlacePlayer(c.player);
        auto* brain = enemy.GetComponent<NpcBehaviour>();
        brain->SetTargetSpotted(true);
        scene.Step();
        EXPECT_EQ(brain->aiState, c.state);
        const glm::vec3 facing = enemy.transform().forward();
        if (!c.turns) {
            EXPECT_NEAR(glm::distance(facing, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
            continue;
        }
        EXPECT_GT(facing.x, 0.05f);  // turned a frame's fraction (dt × 10) toward the player
        scene.Step(64);
        const glm::vec3 toPlayer = glm::normalize(c.player - enemy.transform().position());
        EXPECT_GT(glm::dot(enemy.transform().forward(), toPlayer), 0.99f);
        if (c.player.y > 0) {
            EXPECT_GT(enemy.transform().forward().y, 0.5f);
        }
    }
}

// stoppingDistance (2 m) is also the arrival radius: at exactly 2 m it still walks.
TEST(NpcBehaviour, ExactlyStoppingDistanceFromAWaypointKeepsWalkingAndAnyLessIdles) {
    for (float gap : {2.0f, 1.99f}) {
        SCOPED_TRACE(gap);
        NpcScene scene;
        engine::Object& point = scene.AddPoint({0, 0, gap});
        engine::Object& enemy = scene.AddEnemy({0, 0, 0}, {point.ref()});
        enemy.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        scene.PlacePlayer({0, 0, -25});
        scene.Step(2);
        auto* brain = enemy.GetComponent<NpcBehaviour>();
        EXPECT_EQ(brain->aiState, gap >= 2.0f ? EnemyState::Wandering : EnemyState::Idle);
        const Animation shown = AnimationOf(enemy);
        EXPECT_EQ(shown.wandering, gap >= 2.0f);
        EXPECT_FALSE(shown.chasing || shown.attacking);
    }
}

TEST(NpcBehaviour, IdlesForItsWaitAtAWaypointAndAZeroWaitNeverShowsIdle) {
    for (float wait : {0.0f, 0.5f}) {
        SCOPED_TRACE(wait);
        NpcScene scene;
        engine::Object& point = scene.AddPoint({0, 0, 0.5f});
        engine::Object& enemy = scene.AddEnemy({0, 0, 0}, {point.ref()});
        enemy.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        auto* brain = enemy.GetComponent<NpcBehaviour>();
        brain->waitBeforeMovingToNextPoint = wait;
        scene.PlacePlayer({0, 0, -25});
        scene.Step();  // the start pass
        int idleFrames = 0;
        for (int frame = 0; frame < 128; ++frame) {
            scene.Step();
            idleFrames += brain->aiState == EnemyState::Idle;
        }
        // Idle for the wait (32 frames of 1/64 s), then a new pick; the same point comes back,
        // so the enemy idles there again.
        if (wait == 0.0f)
            EXPECT_EQ(idleFrames, 0);
        else
            EXPECT_GE(idleFrames, 96);
    }
}

TEST(NpcBehaviour, WithoutWaypointsStandsIdleAndWithoutAPlayerNeverChases) {
    NpcScene scene;
    engine::Object& enemy = scene.AddEnemy({0, 0, 0});
    scene.runtime->Destroy(*scene.player);
    scene.Step(4);
    auto* brain = enemy.GetComponent<NpcBehaviour>();
    EXPECT_EQ(brain->aiState, EnemyState::Idle);
    enemy.GetComponent<NpcHealthManager>()->GetDamage(10.0f);
    brain->ApplyDamageToPlayer(5.0f);  // nobody to hurt: nothing happens
    scene.Step(4);
    EXPECT_EQ(brain->aiState, EnemyState::Idle);
    EXPECT_FALSE(enemy.GetComponent<engine::NavMeshAgent>()->hasDestination());
}

// The real template on a player rig: the Attack clip's event at its hit moment deals the blow
// through ApplyDamageToPlayer, 10 × to the controller's hit points and 1 × to the health.
TEST(NpcBehaviour, TheAttackAnimationHurtsThePlayerAtItsHitMoment) {
    PlayerRig rig(QUILLON_SOURCE_DIR "/content");
    fps::RegisterTypes(rig.runtime->types());
    auto& health = rig.player->AddComponent<PlayerHealthManager>();
    rig.player->SetTag("Player");
    rig.controller->regen = 0.0f;  // keep the blows visible
    engine::test::AddSurface(*rig.runtime);
    ASSERT_TRUE(rig.Settle());
    const auto* source = rig.runtime->resources().Load<engine::Template>("Prefabs/NPC/MeleeEnemy");
    ASSERT_NE(source, nullptr);
    engine::Object& enemy = engine::Instantiate(*source, {0, 0, 1.5f}, glm::quat(1, 0, 0, 0));
    enemy.GetComponent<NpcBehaviour>()->SetTargetSpotted(true);
    rig.runtime->RunFor(0.3);
    EXPECT_EQ(health.health, 100.0f);  // the swing has not landed yet
    rig.runtime->RunFor(2.0);
    EXPECT_EQ(enemy.GetComponent<NpcBehaviour>()->aiState, EnemyState::Attacking);
    ASSERT_LT(health.health, 100.0f);
    const float blows = (100.0f - health.health) / 5.0f;  // the clip deals 5 a swing
    EXPECT_FLOAT_EQ(blows, std::round(blows));
    EXPECT_LT(rig.controller->hitpoints, rig.controller->maxhitpoints);
}

}  // namespace
}  // namespace game::test
