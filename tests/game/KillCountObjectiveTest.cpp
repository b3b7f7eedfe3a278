/*
 * Kills enemies of two spawners and checks how an objective counts them: by spawner, only while
 * its object is active, and with one completion event at the needed number. The scene counts those
 * events in `reached`, while the objective keeps its own `kills`. Each spawn or kill helper ends
 * with a step, so enemies have run before they are hit and deaths are processed before the checks.
 */
#include <gtest/gtest.h>

#include "game/KillCountObjective.h"
#include "tests/game/NpcTestScene.h"

namespace game::test {
namespace {

// Two spawners' enemies from the real template, and a kill objective on the first spawner's.
struct KillScene : NpcScene {
    KillScene() {
        PlacePlayer({0, 0, -25});
        ours = &AddSpawner("Ours", {10, 0, 20});
        theirs = &AddSpawner("Theirs", {-10, 0, 20});
        objective = &runtime->CreateObject("Objective").AddComponent<KillCountObjective>();
        objective->npcGenerator = ours;
        // The listener captures this scene, so the scene must stay at its address while the
        // objective can still fire.
        objective->OnKillsReached.AddListener([this] { ++reached; });
        Step();
    }
    NpcGenerator& AddSpawner(const std::string& name, glm::vec3 point) {
        auto& spawner = runtime->CreateObject(name).AddComponent<NpcGenerator>();
        spawner.npcPrefabsArray = {{"Prefabs/NPC/MeleeEnemy"}};
        spawner.spawnPointsArray = {AddPoint(point).ref()};
        return spawner;
    }
    // An enemy of `spawner`, started, so its health knows the spawner.
    NpcHealthManager& Spawn(NpcGenerator& spawner) {
        engine::Object* enemy =
            spawner.SpawnAtPosition(spawner.spawnPointsArray.front()->transform().position());
        Step();
        return *enemy->GetComponent<NpcHealthManager>();
    }
    void Kill(NpcGenerator& spawner) {
        Spawn(spawner).GetDamage(1000.0f);
        Step();
    }

    NpcGenerator* ours = nullptr;
    NpcGenerator* theirs = nullptr;
    KillCountObjective* objective = nullptr;
    int reached = 0;
};

TEST(KillCountObjective, CompletesOnceAtTheNeededDeathsOfItsSpawnersEnemies) {
    KillScene scene;
    // Stays alive through the first checks, so its 10 points of damage must add nothing. The other
    // spawner's kill is ignored and the two of ours make 2; this enemy's death is the third, which
    // completes the objective at its default need.
    NpcHealthManager& tough = scene.Spawn(*scene.ours);
    tough.GetDamage(10.0f);  // a hit that does not kill
    scene.Kill(*scene.theirs);
    scene.Kill(*scene.ours);
    scene.Kill(*scene.ours);
    EXPECT_EQ(scene.objective->kills, 2);
    EXPECT_EQ(scene.reached, 0);
    tough.GetDamage(1000.0f);
    tough.GetDamage(1000.0f);  // a dead body is not killed twice
    scene.Step();
    EXPECT_EQ(scene.objective->kills, 3);
    EXPECT_EQ(scene.reached, 1);
    scene.Kill(*scene.ours);
    EXPECT_EQ(scene.reached, 1);
}

TEST(KillCountObjective, CountsOnlyWhileShownAndAnySpawnersEnemiesWithoutOne) {
    KillScene scene;
    // Without a spawner, deaths from both count. The kill made while the object is inactive is
    // lost for good, so the next two make 1 and then 2, the number needed.
    scene.objective->npcGenerator = {};
    scene.objective->killsNeeded = 2;
    scene.objective->object().SetActive(false);  // its objective has not come up yet
    scene.Kill(*scene.ours);
    scene.objective->object().SetActive(true);
    scene.Kill(*scene.theirs);
    EXPECT_EQ(scene.objective->kills, 1);
    scene.Kill(*scene.ours);
    EXPECT_EQ(scene.reached, 1);
}

TEST(KillCountObjective, NeedingNoKillsCompletesOnceShown) {
    KillScene scene;
    scene.objective->object().SetActive(false);
    // Zero is met from the beginning, yet the event has to wait until the object is active and a
    // step has run.
    scene.objective->killsNeeded = 0;
    scene.Step();
    EXPECT_EQ(scene.reached, 0);
    scene.objective->object().SetActive(true);
    scene.Step();
    EXPECT_EQ(scene.reached, 1);
}

}  // namespace
}  // namespace game::test
