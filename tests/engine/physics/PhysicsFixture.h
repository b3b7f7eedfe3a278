#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {

// Small arenas built in code: boxes placed by centre, size and rotation.
inline BoxCollider& AddBox(Runtime& runtime, const std::string& name, const glm::vec3& center,
                           const glm::vec3& size, const glm::vec3& eulerDegrees = {0, 0, 0}) {
    Object& object = runtime.CreateObject(name);
    object.transform().SetPosition(center);
    object.transform().SetEulerAngles(eulerDegrees);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

// A floor whose top is at y = 0.
inline BoxCollider& AddFloor(Runtime& runtime) {
    return AddBox(runtime, "Floor", {0, -0.5f, 0}, {40, 1, 40});
}

// A controller 2 m tall, 0.5 m in radius, standing with its feet at `feet`.
inline CharacterController& AddController(Runtime& runtime, const glm::vec3& feet) {
    Object& object = runtime.CreateObject("Player");
    object.transform().SetPosition(feet + glm::vec3(0, 1, 0));
    return object.AddComponent<CharacterController>();
}

}  // namespace engine::test
