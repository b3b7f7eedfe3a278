#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "fps/weapons/Weapon.h"
#include "tests/game/NpcTestScene.h"

namespace game::test {
namespace {

// One enemy from a real template under a spawner whose single point is far off.
struct EnemyScene : NpcScene {
    explicit EnemyScene(const char* templatePath = "Prefabs/NPC/MeleeEnemy") {
        generator = &runtime->CreateObject("Spawner").AddComponent<NpcGenerator>();
        generator->npcPrefabsArray = {{templatePath}};
        generator->spawnPointsArray = {AddPoint({0, 0, 25}).ref()};
        PlacePlayer({0, 0, -25});
        Step();
        enemy = generator->SpawnAtPosition({0, 0, 0});
        Step();
        health = enemy->GetComponent<NpcHealthManager>();
    }
    size_t PendingReplacements() {
        const size_t before = generator->npcsInSceneList.size();
        RunFor(NpcGenerator::kReplacementDelay + 0.1);
        return generator->npcsInSceneList.size() - before;
    }
    NpcGenerator* generator = nullptr;
    engine::Object* enemy = nullptr;
    NpcHealthManager* health = nullptr;
};

std::string StateOf(const engine::Object& enemy) {
    return enemy.GetComponent<engine::Animator>()->GetCurrentStateInfo().name;
}

TEST(NpcHealthManager, AHitToExactlyZeroKillsAndLaterHitsChangeNothing) {
    EnemyScene scene;
    ASSERT_EQ(scene.health->health, 100.0f);
    scene.health->GetDamage(60.0f);
    EXPECT_TRUE(scene.health->alive);
    scene.health->GetDamage(40.0f);
    EXPECT_FALSE(scene.health->alive);
    EXPECT_EQ(scene.health->health, 0.0f);
    EXPECT_TRUE(scene.generator->npcsInSceneList.empty());
    scene.health->GetDamage(10.0f);
    scene.health->GetDamage(-50.0f);
    EXPECT_EQ(scene.health->health, 0.0f);
    EXPECT_EQ(scene.PendingReplacements(), 1u);  // one report, one replacement
}

TEST(NpcHealthManager, AZeroHitSpotsAndReactsAndANegativeOneHealsPastTheMaximum) {
    struct Case {
        float amount;
        std::string reaction;
        float health;
    };
    const Case cases[] = {
        {0.0f, "Hit", 100.0f},
        {-30.0f, "Hit", 130.0f},
        {10.0f, "", 90.0f},  // no reaction named: the animation is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EnemyScene scene;
        scene.health->hitReactionAnimationName = c.reaction;
        auto* brain = scene.enemy->GetComponent<NpcBehaviour>();
        scene.Step();
        const std::string before = StateOf(*scene.enemy);
        ASSERT_FALSE(brain->targetSpotted);
        scene.health->GetDamage(c.amount);
        EXPECT_EQ(scene.health->health, c.health);
        EXPECT_TRUE(brain->targetSpotted);
        EXPECT_EQ(StateOf(*scene.enemy), c.reaction.empty() ? before : c.reaction);
    }
}

// At death the brain, agent and hit body stop, the animator lets go and every limb falls under
// physics; without the ragdoll the death animation plays and the limbs stay kinematic.
TEST(NpcHealthManager, DeathHandsTheLimbsToPhysicsOrPlaysTheDeathAnimation) {
    for (bool ragdoll : {true, false}) {
        SCOPED_TRACE(ragdoll ? "ragdoll" : "animation");
        EnemyScene scene;
        scene.health->enableRagdollOnDie = ragdoll;
        const auto limbs = scene.enemy->GetComponentsInChildren<engine::Rigidbody>();
        ASSERT_EQ(limbs.size(), 6u);
        for (const engine::Rigidbody* limb : limbs) EXPECT_TRUE(limb->isKinematic);
        const float headHeight =
            scene.runtime->Find("MeleeEnemy/Body/Head")->transform().position().y;
        scene.health->GetDamage(500.0f);
        EXPECT_FALSE(scene.enemy->GetComponent<NpcBehaviour>()->enabled());
        EXPECT_FALSE(scene.enemy->GetComponent<engine::NavMeshAgent>()->enabled());
        EXPECT_FALSE(scene.enemy->GetComponent<engine::Collider>()->enabled());
        EXPECT_EQ(scene.enemy->GetComponent<engine::Animator>()->enabled(), !ragdoll);
        for (const engine::Rigidbody* limb : limbs) EXPECT_EQ(limb->isKinematic, !ragdoll);
        scene.RunFor(2.0);
        const float headNow = scene.runtime->Find("MeleeEnemy/Body/Head")->transform().position().y;
        EXPECT_LT(headNow, headHeight - 0.8f);  // fallen, either way
        EXPECT_GT(headNow, 0.0f);               // and lying on the floor, not through it
        if (!ragdoll) {
            EXPECT_EQ(StateOf(*scene.enemy), "Death");
        }
    }
}

// A living enemy's limbs keep their colliders off, so a crowd's animated limbs cost the physics
// world nothing and shots meet the capsule; the ragdoll's limbs collide from the death on.
TEST(NpcHealthManager, TheLimbsCollideOnlyOnceTheRagdollTakesOver) {
    EnemyScene scene;
    auto limbColliders = [&] {
        std::vector<engine::Collider*> limbs;
        for (engine::Rigidbody* body : scene.enemy->GetComponentsInChildren<engine::Rigidbody>())
            for (engine::Collider* collider : body->object().GetComponents<engine::Collider>())
                limbs.push_back(collider);
        return limbs;
    };
    ASSERT_EQ(limbColliders().size(), 6u);
    for (const engine::Collider* limb : limbColliders()) EXPECT_FALSE(limb->enabled());
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 1.4f, -3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, scene.enemy);
    scene.health->GetDamage(500.0f);
    for (const engine::Collider* limb : limbColliders()) EXPECT_TRUE(limb->enabled());
    scene.RunFor(2.0);
    const glm::vec3 head = scene.runtime->Find("MeleeEnemy/Body/Head")->transform().position();
    ASSERT_TRUE(engine::Physics::Raycast(head + glm::vec3(0, 1, 0), {0, -1, 0}, hit, 1.5f));
    EXPECT_NE(hit.object, scene.enemy);  // a limb, over the floor
    EXPECT_TRUE(hit.object->transform().IsChildOf(scene.enemy->transform()));
}

// The player's hit-scan gun with the game's hit mask: each shot meets a limb or the capsule and
// hurts the health on the enemy's root, four pistol shots kill it and the figure falls.
TEST(NpcHealthManager, ThePlayersShotsKillAnEnemyAndItsLimbsFall) {
    EnemyScene scene;
    scene.enemy->GetComponent<NpcBehaviour>()->SetEnabled(false);  // stand still to be shot
    scene.enemy->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    engine::Object& gun = scene.runtime->CreateObject("Gun");
    gun.transform().SetPosition({0, 1.4f, -5});
    auto& weapon = gun.AddComponent<fps::Weapon>();
    weapon.damage = 25.0f;
    weapon.fireRate = 4.0f;
    weapon.hitMask = -4357;  // the player's weapons: all but Ignore Raycast, Player and Trigger
    weapon.drawTime = 0.0f;
    scene.Step();
    weapon.Draw();
    scene.RunFor(0.1);
    for (int shot = 0; shot < 4; ++shot) {
        EXPECT_TRUE(scene.health->alive) << shot;
        EXPECT_TRUE(weapon.Fire());
        scene.RunFor(0.3);
    }
    EXPECT_FALSE(scene.health->alive);
    scene.RunFor(2.0);
    EXPECT_LT(scene.runtime->Find("MeleeEnemy/Body/Head")->transform().position().y, 1.0f);
}

// The body is checked every 5 s: while a camera sees it it stays; the first check after the
// camera looks away removes it.
TEST(NpcHealthManager, ABodyInViewIsNeverRemovedAndGoesAtTheFirstCheckAfterLookingAway) {
    EnemyScene scene;
    engine::Object& eye = scene.runtime->CreateObject("Eye");
    eye.transform().SetPosition({0, 1.5f, -6});
    eye.AddComponent<engine::Camera>();
    scene.Step();
    const engine::Ref<engine::Object> body = scene.enemy->ref();
    scene.health->GetDamage(500.0f);
    scene.RunFor(23.0);
    ASSERT_TRUE(body);
    eye.transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 180, 0))));
    scene.RunFor(1.9);  // the check at 25 s has not come yet
    EXPECT_TRUE(body);
    scene.RunFor(0.2);
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace game::test
