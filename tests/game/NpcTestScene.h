#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Runtime.h"
#include "game/NpcBehaviour.h"
#include "game/NpcGenerator.h"
#include "game/NpcHealthManager.h"
#include "game/PlayerHealthManager.h"
#include "game/RegisterTypes.h"
#include "tests/engine/nav/NavTestScene.h"

namespace game::test {

// Frames of 1/64 s add up exactly, so waits in seconds end on a known frame.
constexpr double kNpcFrame = 1.0 / 64.0;

// A 60 m navigable floor, a player tagged "Player" with its health, and enemies built in code
// from the pieces the enemy templates use, over the real content (the Enemy animator).
class NpcScene {
public:
    NpcScene()
        : runtime(std::make_unique<engine::Runtime>(
              engine::RuntimeOptions{.frameSeconds = kNpcFrame,
                                     .contentDir = std::string(QUILLON_SOURCE_DIR) + "/content"})) {
        RegisterTypes(runtime->types());
        engine::test::AddFloor(*runtime, 60.0f);
        engine::test::AddSurface(*runtime);
        player = &runtime->CreateObject("Player");
        player->SetTag("Player");
        playerHealth = &player->AddComponent<PlayerHealthManager>();
    }

    engine::Object& AddPoint(glm::vec3 at, const std::string& name = "Point") {
        engine::Object& point = runtime->CreateObject(name);
        point.transform().SetPosition(at);
        return point;
    }

    // An enemy facing +Z with a capsule hit body; its brain gets `waypoints`.
    engine::Object& AddEnemy(glm::vec3 at,
                             std::vector<engine::Ref<engine::Object>> waypoints = {}) {
        engine::Object& enemy = runtime->CreateObject("Enemy");
        enemy.transform().SetPosition(at);
        enemy.AddComponent<engine::CapsuleCollider>().center = {0, 1, 0};
        enemy.AddComponent<engine::NavMeshAgent>();
        enemy.AddComponent<engine::Animator>().controller = {"Animators/Enemy"};
        auto& brain = enemy.AddComponent<NpcBehaviour>();
        brain.stoppingDistance = 2.0f;
        brain.waitBeforeMovingToNextPoint = 1.0f;
        brain.waypointsArray = std::move(waypoints);
        enemy.AddComponent<NpcHealthManager>().enableRagdollOnDie = false;
        return enemy;
    }

    void PlacePlayer(glm::vec3 at) { player->transform().SetPosition(at); }
    void Step(int frames = 1) { runtime->RunFrames(frames); }
    void RunFor(double seconds) { runtime->RunFor(seconds); }

    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* player = nullptr;
    PlayerHealthManager* playerHealth = nullptr;
};

}  // namespace game::test
