#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// Reads a glTF model (.gltf with its buffers, or .glb) into one mesh: every triangle primitive
// of every node of the default scene, with the node transforms applied. Null on failure, after
// logging an error naming `displayName` and the part that was wrong.
std::unique_ptr<Mesh> LoadGltfMesh(const std::string& file, const std::string& displayName);

}  // namespace engine
