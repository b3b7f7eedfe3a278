#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "core/RegisterTypes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Runtime.h"
#include "fps/RegisterTypes.h"
#include "game/AISoundEffectManager.h"
#include "game/NpcBehaviour.h"
#include "game/NpcGenerator.h"
#include "game/NpcHealthManager.h"
#include "game/PlayerHealthManager.h"
#include "game/RegisterTypes.h"
#include "kit/RegisterTypes.h"
#include "mediation/RegisterTypes.h"
#include "tests/engine/nav/NavTestScene.h"

namespace game::test {

// Frames of 1/64 s add up exactly, so waits in seconds end on a known frame.
constexpr double kNpcFrame = 1.0 / 64.0;

// A 60 m navigable floor that bodies land on, a player tagged "Player" with its health, and enemies
// built in code from the pieces the enemy templates use, over the real content (the Enemy
// animator).
class NpcScene {
public:
    NpcScene()
        : runtime(std::make_unique<engine::Runtime>(engine::RuntimeOptions{
              .frameSeconds = kNpcFrame, .contentDir = QUILLON_SOURCE_DIR "/content"})) {
        quillon::shared::RegisterTypes(runtime->types());
        fps::RegisterTypes(runtime->types());
        tessel::RegisterTypes(runtime->types());
        switchyard::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        engine::Object& floor = engine::test::AddFloor(*runtime, 60.0f);
        auto& ground = floor.AddComponent<engine::BoxCollider>();  // for falling bodies
        ground.size = {10, 0.2f, 10};  // scaled by the floor's 6 × 1 × 6
        ground.center = {0, -0.1f, 0};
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

    // An enemy facing +Z with a capsule hit body and the parts its animator moves; its brain
    // gets `waypoints`.
    engine::Object& AddEnemy(glm::vec3 at,
                             std::vector<engine::Ref<engine::Object>> waypoints = {}) {
        engine::Object& enemy = runtime->CreateObject("Enemy");
        enemy.transform().SetPosition(at);
        enemy.AddComponent<engine::CapsuleCollider>().center = {0, 1, 0};
        enemy.AddComponent<engine::NavMeshAgent>();
        engine::Object& body = runtime->CreateObject("Body");
        body.transform().SetParent(&enemy.transform(), false);
        for (const char* arm : {"LeftArm", "RightArm"})
            runtime->CreateObject(arm).transform().SetParent(&body.transform(), false);
        enemy.AddComponent<engine::Animator>().controller = {"Animators/Enemy"};
        enemy.AddComponent<engine::AudioSource>().playOnAwake = false;
        enemy.AddComponent<AISoundEffectManager>();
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
