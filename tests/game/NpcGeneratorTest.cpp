/*
 * Runs NpcGenerator on a simulated clock and checks when enemies appear, how many there are and at
 * which spawn point. A scene is built with its points and count before the first step, then time
 * is advanced to just short of a deadline and just past it, so that both early and late spawns
 * fail. Killing an enemy through its NpcHealthManager takes it off the generator's list and
 * schedules a replacement, which is how the tests reach the respawn path.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Template.h"
#include "game/LevelManager.h"
#include "tests/game/NpcTestScene.h"

namespace game::test {
namespace {

// A spawner over the melee enemy template, its spawn points at `points`.
struct SpawnerScene : NpcScene {
    // Nothing is stepped here, so a test can still change the templates or add a LevelManager
    // before the generator starts. The base scene is constructed first, which is why the runtime
    // is ready for use.
    explicit SpawnerScene(std::vector<glm::vec3> points, int32_t count) {
        engine::Object& holder = runtime->CreateObject("Spawner");
        generator = &holder.AddComponent<NpcGenerator>();
        generator->npcPrefabsArray = {{"Prefabs/NPC/MeleeEnemy"}};
        generator->maxNpcsInScene = count;
        for (size_t i = 0; i < points.size(); ++i)
            generator->spawnPointsArray.push_back(
                AddPoint(points[i], "Point" + std::to_string(i)).ref());
    }
    // Skips references whose object is gone. List order is kept, so the last element is the newest
    // spawn.
    std::vector<engine::Object*> Alive() const {
        std::vector<engine::Object*> alive;
        for (const auto& npc : generator->npcsInSceneList)
            if (npc) alive.push_back(npc.get());
        return alive;
    }
    glm::vec3 Point(size_t i) const {
        return generator->spawnPointsArray[i]->transform().position();
    }
    NpcGenerator* generator = nullptr;
};

TEST(NpcGenerator, SpawnsItsGroupOneSecondAfterTheStartAndNothingForACountOfZero) {
    for (int32_t count : {0, 1, 4}) {
        SCOPED_TRACE(count);
        SpawnerScene scene({{-10, 0, 0}, {10, 0, 0}}, count);
        // Stops one frame short of the 1 s delay; the two frames that follow cross it without
        // depending on exact rounding.
        scene.RunFor(1.0 - kNpcFrame);
        EXPECT_TRUE(scene.generator->npcsInSceneList.empty());
        scene.RunFor(2 * kNpcFrame);
        EXPECT_EQ(scene.Alive().size(), static_cast<size_t>(count));
        for (engine::Object* npc : scene.Alive()) {
            // Each enemy wanders between the spawner's points, handed over before it started.
            const auto& waypoints = npc->GetComponent<NpcBehaviour>()->waypointsArray;
            EXPECT_EQ(waypoints, scene.generator->spawnPointsArray);
            EXPECT_EQ(npc->transform().parent(), nullptr);
        }
        // Longer than the replacement delay, so a replacement scheduled without a death would show
        // up as an extra enemy.
        scene.RunFor(30.0);
        EXPECT_EQ(scene.Alive().size(), static_cast<size_t>(count));  // nothing died: no more
    }
}

// The level manager switches every level root off and the played one back on as the level
// starts, which ends the spawner's routines; the opening group must still come.
TEST(NpcGenerator, ItsLevelSwitchedOffAndOnAtTheStartStillGetsTheOpeningGroup) {
    SpawnerScene scene({{-10, 0, 0}, {10, 0, 0}}, 2);
    // Lets the generator start and begin its wait, so that the switch below interrupts a spawn
    // already under way.
    scene.Step();
    scene.generator->object().SetActive(false);
    scene.generator->object().SetActive(true);
    scene.RunFor(1.5);
    EXPECT_EQ(scene.Alive().size(), 2u);
    scene.generator->object().SetActive(false);  // once it came, switching again spawns none
    scene.generator->object().SetActive(true);
    scene.RunFor(1.5);
    EXPECT_EQ(scene.Alive().size(), 2u);
}

TEST(NpcGenerator, TakesItsCountFromTheLevelManagerForTheSavedLevel) {
    SpawnerScene scene({{0, 0, 5}}, 9);
    auto& levels = scene.runtime->CreateObject("Levels").AddComponent<LevelManager>();
    // Level 1 takes the first entry, so 3 must replace the 9 given to the scene.
    levels.numberOfNpcsInEachLevelArray = {3, 5};  // no save: level 1
    scene.RunFor(1.5);
    EXPECT_EQ(scene.generator->maxNpcsInScene, 3);
    EXPECT_EQ(scene.Alive().size(), 3u);
}

TEST(NpcGenerator, WithOneSpawnPointEverySpawnAndReplacementIsThere) {
    SpawnerScene scene({{7, 0, 3}}, 3);
    // Measured right after the spawn, before the enemies have had time to walk away from the
    // point.
    scene.RunFor(1.0 + kNpcFrame);
    ASSERT_EQ(scene.Alive().size(), 3u);
    for (engine::Object* npc : scene.Alive())
        EXPECT_LT(glm::distance(npc->transform().position(), scene.Point(0)), 0.5f);
    scene.Step();  // they start
    scene.Alive()[0]->GetComponent<NpcHealthManager>()->GetDamage(1000.0f);
    scene.RunFor(NpcGenerator::kReplacementDelay + 2 * kNpcFrame);
    ASSERT_EQ(scene.Alive().size(), 3u);
    EXPECT_LT(glm::distance(scene.Alive().back()->transform().position(), scene.Point(0)), 0.5f);
}

// Covers the choice of point by itself: the count of zero keeps enemies out of the scene, and one
// step is enough before asking.
TEST(NpcGenerator, TheFarthestPointWinsAndTiesKeepTheEarlierOne) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        glm::vec3 player;
        size_t expected;
    };
    // In the height case 4.5 m up beats 4 m along the ground. In the last case both far points are
    // 6 m away, so index 1 is kept over index 2.
    const Case cases[] = {
        {"equal distances", {{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}}, {0, 0, 0}, 0},
        {"the last farthest", {{1, 0, 0}, {2, 0, 0}, {9, 0, 0}}, {0, 0, 0}, 2},
        {"3D distance counts height", {{4, 0, 0}, {0, 4.5f, 0}}, {0, 0, 0}, 1},
        {"a tie after a nearer one", {{1, 0, 0}, {0, 0, 6}, {6, 0, 0}}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpawnerScene scene(c.points, 0);
        scene.PlacePlayer(c.player);
        scene.Step();
        EXPECT_EQ(scene.generator->GetPointAwayFromPlayer(),
                  scene.generator->spawnPointsArray[c.expected].get());
    }
}

// Three kills two seconds apart, the player walking between them: each replacement comes 20 s
// after its own death, at the point that was farthest at that death.
TEST(NpcGenerator, ThreeKillsScheduleThreeReplacementsAtThePointsFarthestAtEachDeath) {
    // The three points are spread so that each player position below has one clear farthest point:
    // from x = 15 they are 35, 5 and 25 m away, which gives index 0.
    SpawnerScene scene({{-20, 0, 0}, {20, 0, 0}, {0, 0, 20}}, 3);
    scene.RunFor(1.5);
    // Taken once, because the live list shrinks with each kill and its indexes would shift.
    std::vector<engine::Object*> first = scene.Alive();
    ASSERT_EQ(first.size(), 3u);
    const glm::vec3 playerAt[] = {{15, 0, 0}, {-15, 0, 0}, {0, 0, -15}};
    const size_t farthest[] = {0, 1, 2};
    for (int kill = 0; kill < 3; ++kill) {
        scene.PlacePlayer(playerAt[kill]);
        first[kill]->GetComponent<NpcHealthManager>()->GetDamage(1000.0f);
        // The dead enemy leaves the list within the GetDamage call, with no step between, so the
        // counts run 2, 1, 0.
        EXPECT_EQ(scene.Alive().size(), static_cast<size_t>(2 - kill));
        scene.RunFor(2.0);
    }
    // From here the farthest point would be index 1, at 40 m, so a first replacement at index 0
    // shows that the point was fixed at the death.
    scene.PlacePlayer({-20, 0, 0});  // standing on a chosen point changes nothing
    // The first death was 6 s ago: its replacement is due 14 s from now.
    scene.RunFor(14.0 - 2 * kNpcFrame);
    EXPECT_TRUE(scene.Alive().empty());
    for (int replacement = 0; replacement < 3; ++replacement) {
        // The first wait goes from two frames before the due time to two frames after it. The
        // later ones are 2 s apart like the kills, so each check lands just after one more spawn.
        scene.RunFor(replacement == 0 ? 4 * kNpcFrame : 2.0);
        ASSERT_EQ(scene.Alive().size(), static_cast<size_t>(replacement + 1));
        const glm::vec3 at = scene.Alive().back()->transform().position();
        EXPECT_LT(glm::distance(at, scene.Point(farthest[replacement])), 1.0f) << replacement;
    }
}

TEST(NpcGenerator, ALaterGroupAddsAFullGroupOnTopOfThoseAlive) {
    SpawnerScene scene({{-10, 0, 0}, {10, 0, 0}}, 4);
    scene.RunFor(1.5);
    ASSERT_EQ(scene.Alive().size(), 4u);
    // The argument is the delay in seconds. The count of 4 is the size of a group and not a cap on
    // the living, so 4 become 8.
    scene.generator->SpawnNpcGroup(5);
    scene.RunFor(5.0 - kNpcFrame);
    EXPECT_EQ(scene.Alive().size(), 4u);
    scene.RunFor(2 * kNpcFrame);
    EXPECT_EQ(scene.Alive().size(), 8u);
}

TEST(NpcGenerator, WithoutTemplatesOrSpawnPointsNothingSpawnsAndNothingBreaks) {
    for (bool withPoints : {false, true}) {
        SCOPED_TRACE(withPoints ? "no templates" : "no spawn points");
        // One pass has a template but no points, the other a point but no templates; either lack
        // alone must stop the spawn.
        SpawnerScene scene(
            withPoints ? std::vector<glm::vec3>{{0, 0, 5}} : std::vector<glm::vec3>{}, 3);
        if (withPoints) scene.generator->npcPrefabsArray.clear();
        scene.RunFor(2.0);
        EXPECT_TRUE(scene.generator->npcsInSceneList.empty());
        // Choosing a point does not depend on templates: it gives null only in the pass without
        // points.
        EXPECT_EQ(scene.generator->GetPointAwayFromPlayer() != nullptr, withPoints);
    }
}

}  // namespace
}  // namespace game::test
