#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <glm/gtc/constants.hpp>
#include <memory>

namespace engine {
namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole of a sphere

void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

void AddCube(Mesh& mesh) {
    // Per face: normal, and the two in-plane axes chosen so (u × v) = normal keeps CCW winding.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
    }};
    for (const auto& [normal, u, v] : faces) {
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        const std::array<glm::vec2, 4> corners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const glm::vec2& corner : corners) {
            glm::vec3 position = 0.5f * (normal + corner.x * u + corner.y * v);
            // World space is left-handed, so texture u runs against the face's u axis for
            // images to read left to right seen from outside.
            glm::vec2 uv((1.0f - corner.x) * 0.5f, (corner.y + 1.0f) * 0.5f);
            mesh.vertices.push_back({position, normal, uv});
        }
        AddQuad(mesh, base, base + 1, base + 2, base + 3);
    }
}

// Rings of a surface of revolution around Y: each ring has a height, a radius and a normal
// direction in the (radial, y) plane; vertices are shared within the surface.
struct Ring {
    float y;
    float radius;
    glm::vec2 normal;  // (radial, y)
    float v;
};

void AddRevolution(Mesh& mesh, const std::vector<Ring>& rings) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
        for (int s = 0; s <= kSegments; ++s) {
            float angle = glm::two_pi<float>() * float(s) / kSegments;
            glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
            glm::vec3 position = radial * ring.radius + glm::vec3(0, ring.y, 0);
            glm::vec3 normal =
                glm::normalize(radial * ring.normal.x + glm::vec3(0, ring.normal.y, 0));
            // Angles grow to the viewer's left (left-handed world), so u runs the other way.
            mesh.vertices.push_back({position, normal, {1.0f - float(s) / kSegments, ring.v}});
        }
    }
    const uint32_t stride = kSegments + 1;
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s < kSegments; ++s) {
            uint32_t low = base + r * stride + s;  // rings go bottom to top
            AddQuad(mesh, low, low + 1, low + 1 + stride, low + stride);
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(Mesh& mesh, float y, float radius, float facing) {
    auto center = static_cast<uint32_t>(mesh.vertices.size());
    glm::vec3 normal(0, facing, 0);
    mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
        float angle = glm::two_pi<float>() * float(s) / kSegments;
        glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
        glm::vec2 uv(0.5f + 0.5f * radial.x, 0.5f + 0.5f * radial.z);
        mesh.vertices.push_back({radial * radius + glm::vec3(0, y, 0), normal, uv});
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        uint32_t a = center + 1 + s;
        if (facing > 0)
            mesh.indices.insert(mesh.indices.end(), {center, a, a + 1});
        else
            mesh.indices.insert(mesh.indices.end(), {center, a + 1, a});
    }
}

// Half-sphere rings from the equator (offset by `centerY`) to a pole; `up` picks the pole.
std::vector<Ring> HemisphereRings(float radius, float centerY, bool up, float v0, float v1) {
    std::vector<Ring> rings;
    const int count = kRings / 2;
    for (int i = 0; i <= count; ++i) {
        float t = float(i) / count;
        float polar = glm::half_pi<float>() * (up ? t : 1.0f - t);  // 0 at the equator
        float sign = up ? 1.0f : -1.0f;
        glm::vec2 normal(std::cos(polar), sign * std::sin(polar));
        rings.push_back(
            {centerY + radius * normal.y, radius * normal.x, normal, v0 + (v1 - v0) * t});
    }
    return rings;
}

void AddSphere(Mesh& mesh) {
    std::vector<Ring> rings;
    for (int i = 0; i <= kRings; ++i) {
        float polar = glm::pi<float>() * float(i) / kRings;  // 0 at the bottom pole
        glm::vec2 normal(std::sin(polar), -std::cos(polar));
        rings.push_back({0.5f * normal.y, 0.5f * normal.x, normal, float(i) / kRings});
    }
    AddRevolution(mesh, rings);
}

void AddCapsule(Mesh& mesh) {
    std::vector<Ring> rings = HemisphereRings(0.5f, -0.5f, false, 0.0f, 0.25f);
    std::vector<Ring> top = HemisphereRings(0.5f, 0.5f, true, 0.75f, 1.0f);
    rings.insert(rings.end(), top.begin(), top.end());
    AddRevolution(mesh, rings);
}

void AddCylinder(Mesh& mesh) {
    AddRevolution(mesh, {{-1.0f, 0.5f, {1, 0}, 0.0f}, {1.0f, 0.5f, {1, 0}, 1.0f}});
    AddCap(mesh, 1.0f, 0.5f, 1.0f);
    AddCap(mesh, -1.0f, 0.5f, -1.0f);
}

void AddPlane(Mesh& mesh) {
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            // u runs along +X and v along +Z, so a plane turned to face a camera shows an
            // image upright.
            glm::vec3 position(float(x) - 5.0f, 0.0f, float(z) - 5.0f);
            mesh.vertices.push_back({position, {0, 1, 0}, {float(x) / kCells, float(z) / kCells}});
        }
    }
    for (uint32_t z = 0; z < kCells; ++z) {
        for (uint32_t x = 0; x < kCells; ++x) {
            uint32_t a = z * (kCells + 1) + x;
            AddQuad(mesh, a, a + 1 + kCells, a + 2 + kCells, a + 1);
        }
    }
}

}  // namespace

Mesh MakePrimitiveMesh(PrimitiveType type) {
    Mesh mesh;
    switch (type) {
        case PrimitiveType::None:
            break;
        case PrimitiveType::Cube:
            AddCube(mesh);
            break;
        case PrimitiveType::Sphere:
            AddSphere(mesh);
            break;
        case PrimitiveType::Capsule:
            AddCapsule(mesh);
            break;
        case PrimitiveType::Cylinder:
            AddCylinder(mesh);
            break;
        case PrimitiveType::Plane:
            AddPlane(mesh);
            break;
    }
    mesh.Changed();
    return mesh;
}

const Mesh& SharedPrimitiveMesh(PrimitiveType type) {
    // Immutable after creation, so one copy per process serves every runtime.
    static std::array<std::unique_ptr<Mesh>, 6> meshes;
    auto& slot = meshes[static_cast<size_t>(type)];
    if (!slot) slot = std::make_unique<Mesh>(MakePrimitiveMesh(type));
    return *slot;
}

}  // namespace engine
