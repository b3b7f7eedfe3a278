#pragma once

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {

// Small arenas built from the same pieces content uses: planes and cubes drawn by MeshRenderers.

// A floor `size` metres square with its top at y = 0.
inline Object& AddFloor(Runtime& runtime, float size, glm::vec3 center = {0, 0, 0}) {
    Object& floor = runtime.CreateObject("Floor");
    floor.AddComponent<MeshRenderer>().primitive = PrimitiveType::Plane;
    floor.transform().SetPosition(center);
    floor.transform().SetLocalScale({size / 10.0f, 1.0f, size / 10.0f});
    return floor;
}

inline Object& AddBlock(Runtime& runtime, glm::vec3 center, glm::vec3 size) {
    Object& block = runtime.CreateObject("Block");
    block.AddComponent<MeshRenderer>().primitive = PrimitiveType::Cube;
    block.transform().SetPosition(center);
    block.transform().SetLocalScale(size);
    return block;
}

// Built from what the scene holds when it is added.
inline NavMeshSurface& AddSurface(Runtime& runtime) {
    return runtime.CreateObject("Navigation").AddComponent<NavMeshSurface>();
}

inline NavMeshAgent& AddAgent(Runtime& runtime, glm::vec3 feet, const char* name = "Agent") {
    Object& body = runtime.CreateObject(name);
    body.transform().SetPosition(feet);
    return body.AddComponent<NavMeshAgent>();
}

inline glm::vec2 Flat(const glm::vec3& point) {
    return {point.x, point.z};
}

}  // namespace engine::test
