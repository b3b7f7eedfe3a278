#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/render/PrimitiveMesh.h"

namespace engine::test {
namespace {

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    glm::vec3 size;  // of the bounds
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, IsAClosedSizedShapeWithUnitNormalsFacingOutwards) {
    Mesh mesh = MakePrimitiveMesh(GetParam().type);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh.bounds().size(), GetParam().size, 1e-4f)))
        << mesh.bounds().size().x << " " << mesh.bounds().size().y << " " << mesh.bounds().size().z;
    for (const Vertex& vertex : mesh.vertices) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);

    // Every real triangle winds so its right-hand normal agrees with its vertices' normals
    // (the renderer culls by that winding), and points away from the shape's centre.
    glm::vec3 center = mesh.bounds().center();
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-6f) continue;  // a pole's degenerate triangle
        glm::vec3 normal = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3;
        if (GetParam().type != PrimitiveType::Plane) {
            glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(face, middle - center), 0.0f) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{"Cube", PrimitiveType::Cube, {1, 1, 1}},
                      PrimitiveCase{"Sphere", PrimitiveType::Sphere, {1, 1, 1}},
                      PrimitiveCase{"Capsule", PrimitiveType::Capsule, {1, 2, 1}},
                      PrimitiveCase{"Cylinder", PrimitiveType::Cylinder, {1, 2, 1}},
                      PrimitiveCase{"Plane", PrimitiveType::Plane, {10, 0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seen from outside with +Y up, the viewer's right is up × forward (left-handed world): a
// texture must read left to right there, not mirrored.
TEST(PrimitiveMesh, TexturesReadLeftToRightOnTheSidesSeenFromOutside) {
    for (PrimitiveType type :
         {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder}) {
        Mesh mesh = MakePrimitiveMesh(type);
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[i]];
            const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
            glm::vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
            if (std::abs(normal.y) > 0.1f) continue;  // caps and poles have no "up"
            glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), -normal);
            // Along every edge u must not fall as the edge goes to the right
            // (a seam's wrap-around triangle excepted).
            for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&a, &c}}) {
                float dx = glm::dot(q->position - p->position, right);
                float du = q->uv.x - p->uv.x;
                if (std::abs(dx) > 1e-4f && std::abs(du) < 0.5f) {
                    EXPECT_GE(dx * du, 0.0f) << "shape " << int(type) << " triangle " << i / 3;
                }
            }
        }
    }
}

TEST(PrimitiveMesh, NoneIsEmptyAndSharedMeshesAreMadeOnce) {
    EXPECT_TRUE(MakePrimitiveMesh(PrimitiveType::None).vertices.empty());
    EXPECT_TRUE(MakePrimitiveMesh(PrimitiveType::None).bounds().empty());
    EXPECT_EQ(&SharedPrimitiveMesh(PrimitiveType::Sphere),
              &SharedPrimitiveMesh(PrimitiveType::Sphere));
}

}  // namespace
}  // namespace engine::test
