#pragma once

// The character-controller arena the physics benchmarks share: a 100 × 100 m floor with walls and
// a grid of pillars and low crates, all static box colliders, and walkers that circle on it.

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"

namespace bench {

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

inline void AddArenaBox(engine::Runtime& runtime, const glm::vec3& center, const glm::vec3& size) {
    engine::Object& object = runtime.CreateObject("Obstacle");
    object.transform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().size = size;
}

// A 100 × 100 m arena: floor, four walls, and a grid of 80 pillars and low crates.
inline void BuildControllerArena(engine::Runtime& runtime) {
    AddArenaBox(runtime, {0, -0.5f, 0}, {100, 1, 100});
    for (float side : {-50.0f, 50.0f}) {
        AddArenaBox(runtime, {side, 2, 0}, {1, 4, 100});
        AddArenaBox(runtime, {0, 2, side}, {100, 4, 1});
    }
    for (int x = 0; x < 10; ++x) {
        for (int z = 0; z < 8; ++z) {
            bool pillar = (x + z) % 2 == 0;
            glm::vec3 size = pillar ? glm::vec3(1, 3, 1) : glm::vec3(2, 0.25f, 2);
            AddArenaBox(runtime, {-45.0f + x * 10.0f, size.y / 2, -40.0f + z * 11.0f}, size);
        }
    }
}

// [m] between neighbouring walkers' starts, the same at every count: how often walkers meet is
// then the same for each, so a frame's cost measures the controllers and not how crowded they
// are. 400 walkers fill the arena at this spacing.
constexpr float kWalkerSpacing = 4.4f;

// `count` walkers on a square grid from the arena's corner, settled onto the floor.
inline void AddWalkers(engine::Runtime& runtime, int64_t count) {
    int perRow = int(std::ceil(std::sqrt(double(count))));
    for (int64_t i = 0; i < count; ++i) {
        engine::Object& body = runtime.CreateObject("Walker");
        float x = -44.0f + kWalkerSpacing * float(i % perRow);
        float z = -44.0f + kWalkerSpacing * float(i / perRow);
        body.transform().SetPosition({x + 2.5f, 1.1f, z + 2.5f});
        body.AddComponent<engine::CharacterController>();
        body.AddComponent<Walker>().phase = float(i);
    }
    runtime.RunFrames(30);
}

// Frames in one lap of a walker's circle (2π / 0.5 rad/s at 60 a second). How often walkers
// meet varies along it, so every size is timed over the same whole lap; left to itself the
// benchmark library would time fewer, earlier frames the more walkers there are.
constexpr int kWalkerLapFrames = 760;

}  // namespace bench
