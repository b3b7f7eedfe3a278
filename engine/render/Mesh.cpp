/*
 * Refreshes a mesh's derived state after its geometry was edited.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> s_versions{0};
}  // namespace

void Mesh::Changed() {
    m_bounds = {};
    for (const Vertex& vertex : vertices) m_bounds.Encapsulate(vertex.position);
    // Pre-increment makes the first stamp 1, so 0 marks a mesh never stamped.
    m_version = ++s_versions;
}

}  // namespace engine
