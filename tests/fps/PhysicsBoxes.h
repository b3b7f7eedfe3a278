/*
 * Gives physics tests a single call that creates an object with a box collider and sets its place,
 * layer and size.
 */
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Runtime.h"

namespace fps::test {

// A static box collider centred at `center`, on `layer`, optionally under `parent`.
inline engine::BoxCollider& AddBox(engine::Runtime& runtime, const std::string& name,
                                   glm::vec3 center, glm::vec3 size, int layer = 0,
                                   engine::Object* parent = nullptr) {
    engine::Object& object = runtime.CreateObject(name);
    // Done before the position is set, so that the position is applied with the parent already in
    // place.
    if (parent) object.transform().SetParent(&parent->transform(), false);
    object.transform().SetPosition(center);
    object.SetLayer(layer);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
}

}  // namespace fps::test
