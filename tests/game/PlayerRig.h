#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"
#include "game/InputExtended.h"
#include "game/RegisterTypes.h"
#include "game/playercontroller.h"

namespace game::test {

constexpr int kPlayerLayer = 8;
// Frames of 1/64 s add up exactly, so thresholds in seconds can be met to the frame.
constexpr double kRigFrame = 1.0 / 64.0;

// A floor (its top at y = 0) and a player standing on it: a capsule body with its feet at the
// object's origin, a camera at eye height, the input reader and the controller, on bindings
// for the axes and buttons the player reads.
class PlayerRig {
public:
    // `contentDir`: a content folder for the sounds; its bindings are replaced by the rig's.
    explicit PlayerRig(std::string contentDir = "")
        : runtime(std::make_unique<engine::Runtime>(engine::RuntimeOptions{
              .frameSeconds = kRigFrame, .contentDir = std::move(contentDir)})) {
        RegisterTypes(runtime->types());
        runtime->input().Configure(
            {{.name = "Horizontal"}, {.name = "Vertical"}, {.name = "Mouse ScrollWheel"}},
            {{.name = "Jump"}, {.name = "Crouch"}, {.name = "Sprint"}, {.name = "Interact"}});
        AddBox("Floor", {0, -0.5f, 0}, {200, 1, 200});
        player = &runtime->CreateObject("Player");
        player->SetLayer(kPlayerLayer);
        player->transform().SetPosition({0, 0.05f, 0});
        body = &player->AddComponent<engine::CharacterController>();
        body->center = {0, 1, 0};
        camera = &runtime->CreateObject("Camera");
        camera->transform().SetParent(&player->transform(), false);
        camera->transform().SetLocalPosition({0, 1.75f, 0});
        player->AddComponent<InputExtended>();
        controller = &player->AddComponent<playercontroller>();
        controller->mycamera = camera;
        controller->mask = ~(1 << kPlayerLayer);
    }

    engine::Object& AddBox(const std::string& name, glm::vec3 center, glm::vec3 size) {
        engine::Object& box = runtime->CreateObject(name);
        box.transform().SetPosition(center);
        box.AddComponent<engine::BoxCollider>().size = size;
        return box;
    }
    // Steps until the body stands on the floor; false after two seconds without.
    bool Settle() {
        for (int i = 0; i < 128; ++i) {
            runtime->Step();
            if (body->isGrounded()) return true;
        }
        return false;
    }
    engine::Input& input() { return runtime->input(); }
    double now() const { return runtime->time().time(); }

    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* player = nullptr;
    engine::Object* camera = nullptr;
    engine::CharacterController* body = nullptr;
    playercontroller* controller = nullptr;
};

}  // namespace game::test
