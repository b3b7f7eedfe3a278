/*
 * Runs short input scripts against a live NPC scene and checks the game's own script commands:
 * aiming the first-person look, and the distance and ragdoll expectations. The fixture registers
 * the commands and builds a player with a head camera, a spawner and a crate. Tests spawn enemies,
 * run script text through Start or Run, and then compare the camera direction or the list of
 * failure messages. Those messages carry the script name and line number, so the expected texts
 * depend on the order of the script's lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "fps/look/FirstPersonLook.h"
#include "game/GameScriptCommands.h"
#include "tests/game/NpcTestScene.h"

namespace game::test {
namespace {

// A first-person look at the south end of the floor, enemies from the real template ahead, and
// a crate off to the side.
class GameScriptCommands : public ::testing::Test, public NpcScene {
protected:
    GameScriptCommands() {
        RegisterScriptCommands();
        engine::Log::SetConsoleEnabled(false);
        PlacePlayer({0, 0, -10});
        head = &runtime->CreateObject("Head");
        // The head hangs on the player with its local offset, which puts the eye at {0, 1.6, -10};
        // the angles in the tests are measured from there.
        head->transform().SetParent(&player->transform(), false);
        head->transform().SetLocalPosition({0, 1.6f, 0});
        look = &player->AddComponent<fps::FirstPersonLook>();
        look->camera = head->ref();
        spawner = &runtime->CreateObject("Spawner").AddComponent<NpcGenerator>();
        spawner->npcPrefabsArray = {{"Prefabs/NPC/MeleeEnemy"}};
        engine::Object& crate = AddPoint({-6, 0.5f, -5}, "Crate");
        crate.AddComponent<engine::MeshRenderer>();
        Step();
    }
    // The console switch is static and so outlives the fixture; it is turned back on for the tests
    // that follow.
    ~GameScriptCommands() override { engine::Log::SetConsoleEnabled(true); }

    // Steps once after spawning so that the enemy's components have run before a test damages or
    // aims at it.
    NpcHealthManager& SpawnEnemy(glm::vec3 at) {
        engine::Object* enemy = spawner->SpawnAtPosition(at);
        Step();
        return *enemy->GetComponent<NpcHealthManager>();
    }
    // Parses and attaches without advancing time, so a test can act between steps. A parse error
    // is recorded as a test failure and gives a null pointer; the caller holds the script for as
    // long as it should run.
    std::unique_ptr<engine::InputScript> Start(const std::string& text) {
        std::string error;
        auto script = engine::InputScript::Parse(text, "game.script", error);
        EXPECT_TRUE(script) << error;
        if (script) script->Attach(*runtime);
        return script;
    }
    // Start, a stretch of running and Finish in one call. The default 0.2 s outlasts the 0.1 s
    // windows used in the scripts below, so those expectations have run out by the time the
    // failures are read.
    std::unique_ptr<engine::InputScript> Run(const std::string& text, double seconds = 0.2) {
        auto script = Start(text);
        if (!script) return script;
        RunFor(seconds);
        script->Finish();
        return script;
    }
    // [degrees] between the camera's view and the way to `point`.
    float AngleTo(glm::vec3 point) const {
        glm::vec3 eye = head->transform().position();
        // The dot product of two unit vectors can come out slightly above 1 through rounding, for
        // which acos gives NaN; the min below keeps a perfect aim at 0 degrees.
        float cosine = glm::dot(head->transform().forward(), glm::normalize(point - eye));
        return glm::degrees(std::acos(std::min(cosine, 1.0f)));
    }
    static glm::vec3 TorsoOf(const NpcHealthManager& enemy) {
        return enemy.bodyMesh->worldBounds().center();
    }

    engine::Object* head = nullptr;
    fps::FirstPersonLook* look = nullptr;
    NpcGenerator* spawner = nullptr;
};

TEST_F(GameScriptCommands, AimAtPointsTheCrosshairAtTheNearestLivingEnemysTorso) {
    // Seen from the player at z = -10, the three stand about 4.1, 8.9 and 18.2 m away. The closest
    // one is killed, so the aim has to pass over it and choose the second.
    NpcHealthManager& dead = SpawnEnemy({1, 0, -6});
    NpcHealthManager& near = SpawnEnemy({4, 0, -2});
    NpcHealthManager& far = SpawnEnemy({-3, 0, 8});
    dead.GetDamage(1000.0f);
    auto script = Run("aim-at MeleeEnemy\n");
    ASSERT_FALSE(script->failed()) << script->failures().front();
    EXPECT_LT(AngleTo(TorsoOf(near)), 0.5f);
    EXPECT_NE(look->pitch(), 0.0f);  // the torso lies below the eye: the camera tilts
    script = Run("aim-at-enemy\n");
    EXPECT_LT(AngleTo(TorsoOf(near)), 0.5f);
    near.GetDamage(1000.0f);
    // With the middle enemy dead too, only the far one is left. The path after the template name
    // picks a part of the enemy, so the aim is checked against the head mesh instead of the torso.
    script = Run("aim-at MeleeEnemy/Body/Head\n");
    ASSERT_FALSE(script->failed()) << script->failures().front();
    const engine::Renderer* farHead =
        far.transform().Find("Body/Head/Mesh")->object().GetComponent<engine::MeshRenderer>();
    EXPECT_LT(AngleTo(farHead->worldBounds().center()), 0.5f);
}

TEST_F(GameScriptCommands, AimingForAWhileFollowsAMovingEnemyAndThenStops) {
    NpcHealthManager& enemy = SpawnEnemy({4, 0, -2});
    // Held where the test puts it.
    enemy.object().GetComponent<NpcBehaviour>()->SetEnabled(false);
    enemy.object().GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    auto script = Start("aim-at-enemy 0.5\n");
    Step();
    // From the player this is about 27 degrees to the left, and the aim has to follow while its
    // 0.5 s last. After they have run out, the enemy goes the same angle to the right, so a camera
    // that stayed put is about 53 degrees off, well over the 30 asked for.
    enemy.transform().SetPosition({-5, 0, 0});
    Step(2);
    EXPECT_LT(AngleTo(TorsoOf(enemy)), 0.5f);
    RunFor(0.6);
    enemy.transform().SetPosition({5, 0, 0});
    Step(2);
    EXPECT_GT(AngleTo(TorsoOf(enemy)), 30.0f);
    script->Finish();
    EXPECT_FALSE(script->failed());
}

TEST_F(GameScriptCommands, AimAtAnObjectFacesTheCentreOfWhatItDraws) {
    auto script = Run("aim-at Crate\n");
    ASSERT_FALSE(script->failed()) << script->failures().front();
    EXPECT_LT(AngleTo({-6, 0.5f, -5}), 0.5f);
    // The crate lies 6 m to the left and 5 m ahead, which is a yaw of about -50 degrees.
    EXPECT_LT(look->yaw(), -45.0f);  // turned left, past the diagonal
}

TEST_F(GameScriptCommands, NothingToAimAtOrTooFarFailsItsLine) {
    // Player and crate are about 7.8 m apart, so the 3 m expectation fails and the 8 m one holds.
    // That is why four script lines leave three failures.
    auto script =
        Run("aim-at Nowhere\naim-at-enemy\n"
            "expect-near Player Crate 3 within 0.1\nexpect-near Player Crate 8 within 0.1\n");
    std::vector<std::string> expected = {
        "Script game.script line 1: no active object or living enemy 'Nowhere' to aim at",
        "Script game.script line 2: no living enemy to aim at",
        "Script game.script line 3: expected 'Player' within 3 m of 'Crate' within 0.1 s"};
    EXPECT_EQ(script->failures(), expected);
}

TEST_F(GameScriptCommands, RagdollsDownCountsTheBodiesKilledFromTheLineOnOnceTheyLie) {
    NpcHealthManager& earlier = SpawnEnemy({2, 0, 0});
    NpcHealthManager& later = SpawnEnemy({-2, 0, 0});
    earlier.GetDamage(1000.0f);
    // The first body died before the script began and must not count. The two steps let the script
    // get going before the second kill, which then meets the demand for one body and leaves the
    // demand for two short.
    auto script = Start("expect-ragdolls-down 1 within 4\nexpect-ragdolls-down 2 within 4\n");
    Step(2);
    later.GetDamage(1000.0f);
    RunFor(4.5);
    script->Finish();
    std::vector<std::string> expected = {
        "Script game.script line 2: expected 2 enemies killed from here on to lie on the floor "
        "within 4 s"};
    EXPECT_EQ(script->failures(), expected);
}

}  // namespace
}  // namespace game::test
