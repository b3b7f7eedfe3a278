/*
 * Drives an ally built from its real template and checks its navigation agent, animator flags and
 * interaction event as its state and the player's position change. Each test builds its own
 * AllyScene, which steps one frame and leaves the ally at the origin with the player 12 units
 * along z. The tests then change the state, let time run and compare the gap between the two with
 * the stopping distance.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Template.h"
#include "game/AllyNpc.h"
#include "tests/game/NpcTestScene.h"

namespace game::test {
namespace {

using AllyState = AllyNpc::AIState;

// The real ally template with the player as its target.
struct AllyScene : NpcScene {
    AllyScene() {
        const auto* source = runtime->resources().Load<engine::Template>("Prefabs/NPC/Ally");
        EXPECT_NE(source, nullptr);
        ally = &engine::Instantiate(*source, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        npc = ally->GetComponent<AllyNpc>();
        agent = ally->GetComponent<engine::NavMeshAgent>();
        // Target and player position are both set before the first step, so the ally's first frame
        // already sees them.
        npc->SetTarget(player->ref());
        PlacePlayer({0, 0, 12});
        Step();
    }
    float Gap() const {
        return glm::distance(ally->transform().position(), player->transform().position());
    }
    bool Showing(const char* state) const {
        return ally->GetComponent<engine::Animator>()->GetBool(state);
    }
    engine::Object* ally = nullptr;
    AllyNpc* npc = nullptr;
    engine::NavMeshAgent* agent = nullptr;
};

TEST(AllyNpc, FollowsItsTargetStopsWithinStoppingDistanceAndFollowsAgain) {
    AllyScene scene;
    ASSERT_EQ(scene.npc->aiState, AllyState::Idle);  // the template waits to be told
    EXPECT_EQ(scene.agent->stoppingDistance, scene.npc->stoppingDistance);
    scene.npc->SetStateToMoving();
    scene.Step();
    EXPECT_TRUE(scene.Showing("Moving"));
    EXPECT_FALSE(scene.Showing("Idle"));
    scene.RunFor(6.0);
    EXPECT_LE(scene.Gap(), scene.npc->stoppingDistance + 0.05f);
    // The lower bound catches an ally that walks on into its target instead of stopping.
    EXPECT_GT(scene.Gap(), scene.npc->stoppingDistance - 0.5f);
    EXPECT_TRUE(scene.Showing("Idle"));
    const glm::vec3 renewed = scene.agent->destination();
    scene.PlacePlayer({0.5f, 0, 11.5f});  // moved, still within reach: no new destination
    scene.Step();
    EXPECT_EQ(scene.agent->destination(), renewed);
    scene.PlacePlayer({10, 0, 12});
    scene.Step();
    EXPECT_TRUE(scene.Showing("Moving"));
    // The destination is the player's exact position, not a point short of it; the agent's
    // stopping distance keeps the gap.
    EXPECT_EQ(scene.agent->destination(), glm::vec3(10, 0, 12));
}

TEST(AllyNpc, IdleShowsAtOnceWhileTheAgentFinishesItsWalk) {
    AllyScene scene;
    scene.npc->SetStateToMoving();
    scene.RunFor(0.5);
    scene.npc->SetStateToIdle();
    scene.Step();
    EXPECT_TRUE(scene.Showing("Idle"));
    const glm::vec3 at = scene.ally->transform().position();
    scene.RunFor(1.0);
    EXPECT_GT(glm::distance(scene.ally->transform().position(), at), 1.0f);  // still walking
    scene.RunFor(6.0);
    // Idle changes the animation but leaves the agent's destination alone, so the walk still ends
    // within the usual distance.
    EXPECT_LE(scene.Gap(), scene.npc->stoppingDistance + 0.05f);
}

TEST(AllyNpc, InStateNoneItKeepsItsAnimationAndNeverMoves) {
    AllyScene scene;
    scene.npc->aiState = AllyState::None;
    // Cleared by hand first: a state that still wrote the flags would turn Idle back on.
    scene.ally->GetComponent<engine::Animator>()->SetBool("Idle", false);
    scene.RunFor(2.0);
    EXPECT_FALSE(scene.Showing("Idle"));
    EXPECT_FALSE(scene.Showing("Moving"));
    const glm::vec3 at = scene.ally->transform().position();
    EXPECT_EQ(glm::vec2(at.x, at.z), glm::vec2(0, 0));
}

TEST(AllyNpc, ANewStoppingDistanceHoldsFromTheNextFrame) {
    AllyScene scene;
    scene.npc->UpdateStoppingDistance(2.0f);
    // Read before another frame runs, so the call itself must have written the agent's value.
    EXPECT_EQ(scene.agent->stoppingDistance, 2.0f);
    scene.npc->SetStateToMoving();
    scene.RunFor(8.0);
    EXPECT_LE(scene.Gap(), 2.05f);
    EXPECT_GT(scene.Gap(), 1.5f);
}

TEST(AllyNpc, InteractingRaisesTheEventWithOrWithoutASound) {
    for (bool withSound : {true, false}) {
        SCOPED_TRACE(withSound);
        AllyScene scene;
        // With the sound reference emptied, no one-shot may play, yet the event must still be
        // raised once.
        if (!withSound) scene.npc->interactionSound = {};
        int raised = 0;
        scene.npc->OnInteracted.AddListener([&raised] { ++raised; });
        scene.npc->Interact();
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(scene.ally->GetComponent<engine::AudioSource>()->oneShotCount(),
                  withSound ? 1u : 0u);
    }
}

}  // namespace
}  // namespace game::test
