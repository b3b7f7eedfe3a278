/*
 * Drives navigation agents through whole game frames and checks where they end up. A test builds a
 * small scene from the shared helpers, with the surface added after the floor and walls because it
 * builds from what the scene holds at that moment. SetDestination only sets the goal; walking and
 * path state follow as the runtime steps, so frames must run before positions or crowd counts mean
 * anything. Waits for an outcome go through StepUntil, whose predicate can also record extremes
 * frame by frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/nav/NavTestScene.h"

namespace engine::test {
namespace {

// Steps until `done` holds, at most `seconds` of game time; true when it came to hold.
template <typename Done>
bool StepUntil(Runtime& runtime, double seconds, Done done) {
    // Game time is counted at 60 steps to the second, so 20 seconds allows 1200 steps. The
    // condition is tested after a step, not before the first, so one frame runs even when it
    // already holds.
    for (int frame = 0; frame < seconds * 60.0; ++frame) {
        runtime.Step();
        if (done()) return true;
    }
    return false;
}

// A 20 m floor split by a 10 m wall along x = 0, open at both ends (|z| > 5).
struct WallArena {
    // Members initialise in declaration order, which this struct relies on: the runtime must exist
    // before the objects, and the surface comes last so that its mesh has the wall in it.
    Runtime runtime;
    Object& floor = AddFloor(runtime, 20.0f);
    Object& wall = AddBlock(runtime, {0, 1, 0}, {0.5f, 2, 10});
    NavMeshSurface& surface = AddSurface(runtime);
};

TEST(NavMeshAgent, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
    WallArena arena;
    NavMeshAgent& agent = AddAgent(arena.runtime, {-5, 0, 0});
    agent.stoppingDistance = 1.0f;
    // Start and goal share z = 0, so the straight line between them runs through the middle of the
    // wall and only a detour can succeed.
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));

    float widest = 0.0f;
    bool crossedTheWall = false;
    bool arrived = StepUntil(arena.runtime, 20.0, [&] {
        glm::vec3 at = agent.transform().position();
        widest = std::max(widest, std::abs(at.z));
        // Inside the wall's footprint grown by the agent's radius.
        crossedTheWall |= std::abs(at.x) < 0.25f + 0.4f && std::abs(at.z) < 5.0f;
        // The remaining distance counts to the destination itself, so the agent has arrived with
        // up to 1 m still to go.
        return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance;
    });
    ASSERT_TRUE(arrived) << "stuck at " << agent.transform().position().x << ", "
                         << agent.transform().position().z;
    EXPECT_FALSE(crossedTheWall);
    EXPECT_GT(widest, 5.0f) << "went round an end of the wall";

    arena.runtime.RunFrames(120);  // brakes and stays
    // Measured in plan, because the agent's height follows the mesh and not the y of the
    // destination.
    float left = glm::distance(Flat(agent.transform().position()), glm::vec2(5, 0));
    EXPECT_NEAR(left, agent.stoppingDistance, 0.1f) << "braked to a stop at the distance";
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    // Arriving does not clear the path: the agent keeps it and goes on reporting the metre it
    // left.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), left, 0.05f);
    // The mesh lies within a cell height (half the 0.2 m cell size) above the floor.
    EXPECT_NEAR(agent.transform().position().y, 0.05f, 0.1f);
}

TEST(NavMeshAgent, TwoAgentsWalkingAtEachOtherDoNotPassThrough) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    NavMeshAgent& east = AddAgent(runtime, {-5, 0, 0}, "East");
    NavMeshAgent& west = AddAgent(runtime, {5, 0, 0}, "West");
    east.SetDestination({5, 0, 0});
    west.SetDestination({-5, 0, 0});

    // Starts above the 10 m the agents begin apart, so the first frame already replaces it.
    float closest = 100.0f;
    bool bothArrived = StepUntil(runtime, 20.0, [&] {
        closest = std::min(closest, glm::distance(Flat(east.transform().position()),
                                                  Flat(west.transform().position())));
        // An agent still waiting for its path reports an infinite distance, so this cannot pass
        // before both have really walked.
        return east.remainingDistance() < 0.1f && west.remainingDistance() < 0.1f;
    });
    EXPECT_TRUE(bothArrived);
    // Two radii of 0.5 m; Detour resolves overlaps softly, a few centimetres at most.
    EXPECT_GT(closest, 0.9f);
}

TEST(NavMeshAgent, DisablingStopsItAndLeavesTheCrowdUntilEnabledAgain) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    NavMeshSurface& surface = AddSurface(runtime);
    NavMeshAgent& agent = AddAgent(runtime, {-5, 0, 0});
    agent.SetDestination({5, 0, 0});
    runtime.RunFrames(30);
    ASSERT_GT(agent.transform().position().x, -5.0f);
    ASSERT_EQ(surface.crowd()->agentCount(), 1);

    agent.SetEnabled(false);
    // Taken after disabling and compared exactly below: a disabled agent must not be moved at all,
    // not even to brake.
    glm::vec3 held = agent.transform().position();
    runtime.RunFrames(60);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(surface.crowd()->agentCount(), 0);
    EXPECT_FALSE(agent.hasPath());

    agent.SetEnabled(true);
    // These frames let the agent rejoin the crowd. Disabling dropped its path, so it must stand
    // where it was until it gets a new destination.
    runtime.RunFrames(30);
    EXPECT_EQ(surface.crowd()->agentCount(), 1);
    EXPECT_NEAR(agent.transform().position().x, held.x, 0.01f) << "the destination was dropped";
    agent.SetDestination({5, 0, 0});
    runtime.RunFrames(30);
    EXPECT_GT(agent.transform().position().x, held.x + 0.5f);
}

TEST(NavMeshAgent, IsStoppedHoldsItOnItsPathAndClearingItWalksOn) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    NavMeshAgent& agent = AddAgent(runtime, {-5, 0, 0});
    agent.SetDestination({5, 0, 0});
    runtime.RunFrames(60);
    agent.isStopped = true;
    runtime.RunFrames(60);  // brakes
    // Sampled only after a second of braking, so the next 60 frames measure drift and not the
    // run-out.
    glm::vec3 held = agent.transform().position();
    runtime.RunFrames(60);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 0.02f);
    EXPECT_TRUE(agent.hasPath());

    // No new SetDestination here: the agent has to resume from the destination it kept while
    // stopped.
    agent.isStopped = false;
    EXPECT_TRUE(StepUntil(runtime, 10.0, [&] { return agent.remainingDistance() < 0.1f; }));
}

TEST(NavMeshAgent, WarpMovesAtOnceAndDropsTheDestinationButNotOffTheMesh) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    NavMeshAgent& agent = AddAgent(runtime, {-5, 0, 0});
    // Raises the object above the mesh point it stands on: about 0.05 for the mesh plus 1 gives
    // the y of 1.05 expected below.
    agent.baseOffset = 1.0f;
    agent.SetDestination({5, 0, 0});
    runtime.RunFrames(10);

    // On the mesh (within a cell height of the floor) and the base offset above it.
    auto atWarpPoint = [&] {
        glm::vec3 at = agent.transform().position();
        return glm::distance(Flat(at), glm::vec2(3, 3)) < 0.05f && std::abs(at.y - 1.05f) < 0.1f;
    };
    // The y of 0.5 asked for is not where the agent ends up: it is put on the mesh, then raised by
    // the base offset. The check right after runs without a step, so the move must be immediate.
    ASSERT_TRUE(agent.Warp({3, 0.5f, 3}));
    EXPECT_TRUE(atWarpPoint());
    EXPECT_FALSE(agent.hasPath());
    runtime.RunFrames(30);
    EXPECT_TRUE(atWarpPoint()) << "stays: the destination was dropped";

    // The floor reaches only 10 m from the origin on each axis, so this point is far off the mesh.
    // A refused warp leaves the agent where it stood, and SetDestination refuses the same point.
    EXPECT_FALSE(agent.Warp({40, 0, 40}));
    EXPECT_TRUE(atWarpPoint());
    EXPECT_FALSE(agent.SetDestination({40, 0, 40}));
}

TEST(NavMeshAgent, ReportsItsPathWhileWalkingAndTurnsTowardIt) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    NavMeshAgent& agent = AddAgent(runtime, {-5, 0, 0});
    runtime.Step();  // joins
    agent.SetDestination({5, 0, 0});
    EXPECT_TRUE(agent.pathPending());
    // Infinity while the path is pending keeps a plain "distance below x" test from reading as
    // arrived too early.
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    runtime.RunFrames(60);

    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    // The way is straight, so walked and remaining add up to 10 m: at x = -2 the agent has done 3
    // m and has 7 m left.
    float travelled = agent.transform().position().x + 5.0f;
    EXPECT_NEAR(agent.remainingDistance(), 10.0f - travelled, 0.1f);
    EXPECT_GT(agent.velocity().x, 1.0f);
    // A forward x above 0.99 means within about 8 degrees of +X.
    EXPECT_GT(agent.transform().forward().x, 0.99f) << "faces +X, the way it walks";
}

TEST(NavMeshAgent, ManyAgentsAllJoinAsTheCrowdGrows) {
    Runtime runtime;
    AddFloor(runtime, 40.0f);
    NavMeshSurface& surface = AddSurface(runtime);
    std::vector<NavMeshAgent*> agents;
    // Eight rows of ten, 1.5 m apart: x runs from -15 to -1.5 and, by the integer division, z from
    // -15 to -4.5. All walk 10 m along +Z, so no two are sent at each other.
    for (int i = 0; i < 80; ++i) {
        agents.push_back(
            &AddAgent(runtime, {-15.0f + (i % 10) * 1.5f, 0, -15.0f + (i / 10) * 1.5f}));
        agents.back()->SetDestination(agents.back()->transform().position() + glm::vec3(0, 0, 10));
    }
    runtime.RunFrames(60);
    EXPECT_GE(surface.crowd()->capacity(), 80);
    for (NavMeshAgent* agent : agents) {
        EXPECT_TRUE(agent->isOnNavMesh()) << agent->object().name();
        // The destination is 10 m beyond the start in z, so being less than 9 m short of it means
        // more than 1 m was walked.
        EXPECT_GT(agent->transform().position().z, agent->destination().z - 9.0f);
    }
}

TEST(NavMeshAgent, WaitsForASurfaceAndWalksOnceTheSceneHasOne) {
    Runtime runtime;
    NavMeshAgent& agent = AddAgent(runtime, {0, 0, 0});
    // Accepted although there is no mesh to check it against; the request stays pending until a
    // surface appears.
    EXPECT_TRUE(agent.SetDestination({5, 0, 0}));
    runtime.RunFrames(10);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.pathPending());

    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    // Nothing sets the destination again, so the one given before the surface existed must have
    // been kept.
    EXPECT_TRUE(StepUntil(runtime, 5.0, [&] { return agent.remainingDistance() < 0.1f; }));
}

TEST(NavMeshAgent, AScenesAgentSetsOutForItsStartDestination) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Patrol");
    runtime.SetActiveScene(scene);
    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    // The sentry has the same component without a start destination, which shows that the guard's
    // walk comes from that field alone.
    auto objects = nlohmann::json::parse(R"([
      {"name": "Guard", "position": [-5, 0, 0], "components": [
        {"type": "NavMeshAgent", "startDestination": [5, 0, 3]}]},
      {"name": "Sentry", "position": [0, 0, -5], "components": [{"type": "NavMeshAgent"}]}
    ])");
    BuiltObjects built = BuildObjects(runtime, scene, objects, "patrol.json");
    ASSERT_TRUE(built.ok);
    NavMeshAgent& guard = *built.roots[0]->GetComponent<NavMeshAgent>();
    NavMeshAgent& sentry = *built.roots[1]->GetComponent<NavMeshAgent>();

    // Asking for a destination first keeps an agent that never received one from passing as
    // arrived.
    EXPECT_TRUE(StepUntil(
        runtime, 10.0, [&] { return guard.hasDestination() && guard.remainingDistance() < 0.1f; }));
    EXPECT_NEAR(guard.transform().position().x, 5.0f, 0.15f);
    EXPECT_NEAR(guard.transform().position().z, 3.0f, 0.15f);
    EXPECT_FALSE(sentry.hasDestination()) << "without one it stands";
    EXPECT_NEAR(sentry.transform().position().z, -5.0f, 0.01f);
}

}  // namespace
}  // namespace engine::test
