#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"

namespace {

// Walks its controller round a circle of its own with gravity, as a player or an enemy body
// does every frame.
class Walker : public engine::Component {
public:
    float phase = 0.0f;

protected:
    void Awake() override { m_controller = object().GetComponent<engine::CharacterController>(); }
    void Update() override {
        float dt = float(engine::time().deltaTime());
        phase += dt * 0.5f;
        m_fall = m_controller->isGrounded() ? 0.5f : m_fall + 9.81f * dt;
        glm::vec3 motion(std::cos(phase) * 4.0f * dt, -m_fall * dt, std::sin(phase) * 4.0f * dt);
        m_controller->Move(motion);
    }

private:
    engine::CharacterController* m_controller = nullptr;
    float m_fall = 0.0f;
};

void AddBox(engine::Runtime& runtime, const glm::vec3& center, const glm::vec3& size) {
    engine::Object& object = runtime.CreateObject("Obstacle");
    object.transform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().size = size;
}

// A 100 × 100 m arena: floor, four walls, and a grid of 80 pillars and low crates.
void BuildArena(engine::Runtime& runtime) {
    AddBox(runtime, {0, -0.5f, 0}, {100, 1, 100});
    for (float side : {-50.0f, 50.0f}) {
        AddBox(runtime, {side, 2, 0}, {1, 4, 100});
        AddBox(runtime, {0, 2, side}, {100, 4, 1});
    }
    for (int x = 0; x < 10; ++x) {
        for (int z = 0; z < 8; ++z) {
            bool pillar = (x + z) % 2 == 0;
            glm::vec3 size = pillar ? glm::vec3(1, 3, 1) : glm::vec3(2, 0.25f, 2);
            AddBox(runtime, {-45.0f + x * 10.0f, size.y / 2, -40.0f + z * 11.0f}, size);
        }
    }
}

// One frame of N controllers each calling Move once, with the physics step of that frame.
void BM_CharacterControllers(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    BuildArena(runtime);
    const int64_t count = state.range(0);
    int perRow = int(std::ceil(std::sqrt(double(count))));
    for (int64_t i = 0; i < count; ++i) {
        engine::Object& body = runtime.CreateObject("Walker");
        float x = -44.0f + 88.0f * float(i % perRow) / float(perRow);
        float z = -44.0f + 88.0f * float(i / perRow) / float(perRow);
        body.transform().SetPosition({x + 2.5f, 1.1f, z + 2.5f});
        body.AddComponent<engine::CharacterController>();
        body.AddComponent<Walker>().phase = float(i);
    }
    runtime.RunFrames(30);  // settle onto the floor
    for (auto _ : state) runtime.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CharacterControllers)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
