#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "fps/RegisterTypes.h"
#include "game/NpcBehaviour.h"
#include "game/RegisterTypes.h"

namespace {

// Walks the player round the arena's middle at running speed.
class ArenaRunner : public engine::Component {
protected:
    void Awake() override { m_controller = object().GetComponent<engine::CharacterController>(); }
    void Update() override {
        const float dt = static_cast<float>(engine::time().deltaTime());
        m_phase += dt * 0.8f;  // [radians/s] on a 5 m circle: 4 m/s
        const glm::vec3 goal(std::cos(m_phase) * 5.0f, 0.05f, 6.0f + std::sin(m_phase) * 5.0f);
        m_controller->Move(goal - transform().position());
    }

private:
    engine::CharacterController* m_controller = nullptr;
    float m_phase = 0.0f;
};

void AddBlock(engine::Runtime& runtime, glm::vec3 center, glm::vec3 size) {
    engine::Object& block = runtime.CreateObject("Block");
    block.transform().SetPosition(center);
    block.transform().SetLocalScale(size);
    block.AddComponent<engine::MeshRenderer>().primitive = engine::PrimitiveType::Cube;
    block.AddComponent<engine::BoxCollider>();
}

// The survival arena's layout: a 24 m floor walled on three sides and open to the south, two
// covers, a low wall and two pillars.
void BuildSurvivalArena(engine::Runtime& runtime) {
    AddBlock(runtime, {0, -0.1f, 6}, {24, 0.2f, 24});
    AddBlock(runtime, {0, 1, 15}, {18, 2, 0.4f});
    AddBlock(runtime, {-9, 1, 6}, {0.4f, 2, 18});
    AddBlock(runtime, {9, 1, 6}, {0.4f, 2, 18});
    AddBlock(runtime, {-4, 0.6f, 3}, {1.2f, 1.2f, 1.2f});
    AddBlock(runtime, {4, 0.6f, 3}, {1.2f, 1.2f, 1.2f});
    AddBlock(runtime, {0, 0.75f, 9}, {3, 1.5f, 0.6f});
    AddBlock(runtime, {-6, 1.5f, 10}, {0.8f, 3, 0.8f});
    AddBlock(runtime, {6, 1.5f, 10}, {0.8f, 3, 0.8f});
    runtime.CreateObject("Navigation").AddComponent<engine::NavMeshSurface>();
}

// Frames timed for every crowd size: the same ten seconds of the chase, after ten seconds in
// which the crowd finds its first paths and closes in on the player.
constexpr int kChaseFrames = 600;

// A frame of the survival arena with N enemies from the real templates (agent, controller,
// field of view, animator with its clip events, sounds, health and limb bodies) chasing the
// player round the arena.
void BM_SurvivalArenaEnemies(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime({.contentDir = QUILLON_SOURCE_DIR "/content"});
    fps::RegisterTypes(runtime.types());
    game::RegisterTypes(runtime.types());
    BuildSurvivalArena(runtime);
    engine::Object& player = runtime.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(8);
    player.transform().SetPosition({5, 0.05f, 6});
    player.AddComponent<engine::CharacterController>().center = {0, 1, 0};
    player.AddComponent<ArenaRunner>();

    const char* templates[] = {"Prefabs/NPC/MeleeEnemy", "Prefabs/NPC/RunnerEnemy"};
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        const auto* source = runtime.resources().Load<engine::Template>(templates[i % 2]);
        const float angle = static_cast<float>(i) * 2.39996f;  // a sunflower spread over the floor
        const float radius =
            7.5f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const glm::vec3 at(std::cos(angle) * radius, 0, 6.0f + std::sin(angle) * radius);
        engine::Object& enemy = engine::Instantiate(*source, at, glm::quat(1, 0, 0, 0));
        enemy.GetComponent<game::NpcBehaviour>()->SetTargetSpotted(true);
    }
    runtime.RunFrames(kChaseFrames);
    for (auto _ : state) runtime.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SurvivalArenaEnemies)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(kChaseFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
