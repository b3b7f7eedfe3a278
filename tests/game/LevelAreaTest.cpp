#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/RegisterTypes.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "fps/RegisterTypes.h"
#include "fps/look/LadderVolume.h"
#include "game/GameTutorial.h"
#include "game/GeneralInteractable.h"
#include "game/KillCountObjective.h"
#include "game/NpcGenerator.h"
#include "game/NpcHealthManager.h"
#include "game/RegisterTypes.h"
#include "game/TriggerEvents.h"
#include "kit/RegisterTypes.h"
#include "kit/game/GameManager.h"
#include "kit/game/IGameController.h"
#include "mediation/RegisterTypes.h"

// The five level areas of the game's content, each placed alone: every objective marker can be
// walked to from the player's start (up the level's ladders where it must), and each marker holds
// what completes its objective once, for a body tagged "Player" or for the enemies it shoots.
namespace game::test {
namespace {

// Counts the objectives the level reports through the game manager.
class ObjectiveCounter : public engine::Component, public tessel::IGameController {
public:
    void CheckLevelStatus(int32_t) override { ++reports; }
    void TaskComplete() override {}
    void DayComplete() override {}
    void SwitchPlayer(int32_t, bool) override {}
    int reports = 0;
};

// The ladder template's rungs reach 3 m above its foot; a climber leaves it onto what it leans on.
constexpr float kLadderRise = 3.0f;
constexpr float kLadderStepOff = 0.8f;

class LevelAreaTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("level-area-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::create_directories(data);
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
            .contentDir = std::string(QUILLON_SOURCE_DIR) + "/content", .dataDir = data.string()});
        quillon::shared::RegisterTypes(runtime->types());
        fps::RegisterTypes(runtime->types());
        tessel::RegisterTypes(runtime->types());
        switchyard::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        engine::Object& holder = runtime->CreateObject("GameController");
        holder.SetTag(tessel::GameManager::kGameControllerTag);
        counter = &holder.AddComponent<ObjectiveCounter>();
        tessel::GameManager::Instance().InitializeGC();
        const std::string path = "Prefabs/Levels/Level" + std::to_string(GetParam());
        engine::Template* area = runtime->resources().Load<engine::Template>(path);
        ASSERT_NE(area, nullptr) << path;
        level = &engine::Instantiate(*area);
        runtime->Step();
    }
    void TearDown() override {
        runtime.reset();
        std::filesystem::remove_all(data);
    }

    engine::Object& Child(const std::string& path) const {
        engine::Transform* found = level->transform().Find(path);
        if (!found) throw std::runtime_error("level has no " + path);
        return found->object();
    }
    std::vector<engine::Object*> Markers() const {
        std::vector<engine::Object*> markers;
        engine::Transform& holder = Child("Markers").transform();
        for (size_t i = 0; i < holder.childCount(); ++i)
            markers.push_back(&holder.GetChild(i).object());
        return markers;
    }
    std::unique_ptr<engine::NavMesh> WalkableMesh() const {
        engine::NavMeshInput input = runtime->navigation().GatherGeometry(*level->scene());
        input.settings.agentRadius = 0.4f;  // the player's capsule
        std::string error;
        auto mesh = engine::NavMesh::Build(input, error);
        EXPECT_NE(mesh, nullptr) << error;
        return mesh;
    }
    // A player body standing at `feet`, seen by triggers.
    engine::Object& PlayerAt(const glm::vec3& feet) {
        engine::Object& body = runtime->CreateObject("Walker");
        body.SetTag("Player");
        body.transform().SetPosition(feet);
        body.AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& box = body.AddComponent<engine::BoxCollider>();
        box.size = {0.8f, 2.0f, 0.8f};
        box.center = {0, 1, 0};
        return body;
    }
    // Spawns one enemy of `spawner` at its first point and shoots it dead.
    void KillAnEnemyOf(NpcGenerator& spawner) {
        ASSERT_FALSE(spawner.spawnPointsArray.empty());
        engine::Object* enemy =
            spawner.SpawnAtPosition(spawner.spawnPointsArray.front()->transform().position());
        ASSERT_NE(enemy, nullptr);
        runtime->Step();
        enemy->GetComponent<NpcHealthManager>()->GetDamage(1e6f);
    }
    void StepSeconds(double seconds) {
        for (double t = 0; t < seconds; t += runtime->options().frameSeconds) runtime->Step();
    }

    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> runtime;
    ObjectiveCounter* counter = nullptr;
    engine::Object* level = nullptr;
};

bool WalkableFromAny(const engine::NavMesh& mesh, const std::vector<glm::vec3>& origins,
                     const glm::vec3& to) {
    for (const glm::vec3& from : origins)
        if (mesh.CalculatePath(from, to).status == engine::NavMeshPathStatus::Complete) return true;
    return false;
}

// Points reachable on foot from the start: the start itself and the top of every ladder whose
// foot is reachable, found until no further ladder is reached.
std::vector<glm::vec3> ReachableOrigins(const engine::NavMesh& mesh, const glm::vec3& start,
                                        const std::vector<fps::LadderVolume*>& ladders) {
    std::vector<glm::vec3> origins{start};
    std::vector<bool> climbed(ladders.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < ladders.size(); ++i) {
            if (climbed[i]) continue;
            const engine::Transform& ladder = ladders[i]->transform();
            glm::vec3 facing = ladder.rotation() * ladders[i]->ladderforward;
            glm::vec3 foot = ladder.position() - facing * kLadderStepOff;
            if (!WalkableFromAny(mesh, origins, foot)) continue;
            climbed[i] = grew = true;
            origins.push_back(ladder.position() + glm::vec3(0, kLadderRise, 0) +
                              facing * kLadderStepOff);
        }
    }
    return origins;
}

TEST_P(LevelAreaTest, EveryObjectiveMarkerCanBeWalkedToFromThePlayersStart) {
    std::unique_ptr<engine::NavMesh> mesh = WalkableMesh();
    ASSERT_NE(mesh, nullptr);
    glm::vec3 start = Child("PlayerStart").transform().position();
    ASSERT_TRUE(mesh->SamplePosition(start, 0.5f)) << "the start is not on walkable ground";
    std::vector<glm::vec3> origins =
        ReachableOrigins(*mesh, start, level->GetComponentsInChildren<fps::LadderVolume>());
    for (engine::Object* marker : Markers())
        EXPECT_TRUE(WalkableFromAny(*mesh, origins, marker->transform().position()))
            << marker->name() << " cannot be walked to";
}

TEST_P(LevelAreaTest, EachMarkerCompletesItsObjectiveOnceForThePlayer) {
    for (engine::Object* marker : Markers()) {
        SCOPED_TRACE(marker->name());
        const int before = counter->reports;
        auto* tutorial = marker->GetComponentInChildren<GameTutorial>(true);
        for (TriggerEvents* trigger : marker->GetComponentsInChildren<TriggerEvents>()) {
            engine::Object& body = PlayerAt(trigger->transform().position());
            StepSeconds(0.1);
            runtime->Destroy(body);
        }
        for (GeneralInteractable* use : marker->GetComponentsInChildren<GeneralInteractable>())
            if (use->OnInteracted.persistentCallCount() > 0) use->Interact();
        for (KillCountObjective* kills : marker->GetComponentsInChildren<KillCountObjective>()) {
            NpcGenerator* spawner = kills->npcGenerator.get();
            ASSERT_NE(spawner, nullptr) << "a kill objective names the level's spawner";
            for (int32_t i = 0; i < kills->killsNeeded; ++i) KillAnEnemyOf(*spawner);
        }
        // A delayed report (a wait on the platform) has had its time.
        StepSeconds(25);
        if (tutorial) {
            // The tutorial is started by the player's arrival; its own acknowledgements report.
            EXPECT_TRUE(tutorial->object().activeSelf());
            EXPECT_EQ(counter->reports, before);
            // Its first card froze the game; the markers after it are walked into unfrozen.
            tutorial->object().SetActive(false);
            runtime->time().SetTimeScale(1.0);
        } else {
            EXPECT_EQ(counter->reports, before + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelAreaTest, ::testing::Range(1, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace game::test
