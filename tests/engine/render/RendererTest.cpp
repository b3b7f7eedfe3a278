/*
 * Checks when a MeshRenderer counts as visible: its world bounds must reach into the view of an
 * active, enabled camera whose mask includes the object's layer. Each test builds its own Runtime
 * with a camera and a shape, changes transforms or switches, and asks isVisible() straight away.
 * No frame is run in between, so the answers have to follow the current state.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {
namespace {

struct VisibilityCase {
    const char* name;
    glm::vec3 position;
    bool visible;
};

class RendererVisibilityTest : public ::testing::TestWithParam<VisibilityCase> {};

// A camera at the origin looking along +Z with a 60° vertical field and a 16:9 screen.
TEST_P(RendererVisibilityTest, IsAFrustumTestAgainstTheActiveCameras) {
    Runtime runtime;
    Camera& camera = runtime.CreateObject("Camera").AddComponent<Camera>();
    // The far-plane cases hang on this value: a unit cube at z 101 starts at 100.5 and is out, one
    // at 100.4 starts at 99.9 and still reaches in.
    camera.farClipPlane = 100.0f;
    Object& cube = runtime.CreateObject("Cube");
    MeshRenderer& renderer = cube.AddComponent<MeshRenderer>();
    cube.transform().SetPosition(GetParam().position);
    EXPECT_EQ(renderer.isVisible(), GetParam().visible) << GetParam().name;
}

// Positions are cube centres, with 0.5 to each side. At x 10.6 the left face is at 10.1, inside
// the 10.78 edge; at 11.5 it is at 11.0, outside. At height 7 the bottom face is at 6.5, above the
// half-height of 10.5·tan(30°) ≈ 6.06.
INSTANTIATE_TEST_SUITE_P(
    Places, RendererVisibilityTest,
    ::testing::Values(VisibilityCase{"ahead", {0, 0, 10}, true},
                      VisibilityCase{"behind", {0, 0, -10}, false},
                      VisibilityCase{"beyond the far plane", {0, 0, 101}, false},
                      VisibilityCase{"just inside the far plane", {0, 0, 100.4f}, true},
                      VisibilityCase{"nearer than the near plane", {0, 0, -0.3f}, false},
                      // Half-width at 10.5 m (the cube's far face) is 10.5·tan(30°)·16/9 ≈ 10.78 m.
                      VisibilityCase{"right edge overlapping", {10.6f, 0, 10}, true},
                      VisibilityCase{"right, clear of the edge", {11.5f, 0, 10}, false},
                      VisibilityCase{"above", {0, 7, 10}, false},
                      VisibilityCase{"left, in view", {-9.5f, 0, 10}, true}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names and wants them
        // unique: "right, clear of the edge" becomes right__clear_of_the_edge.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Renderer, FollowsTheCameraTurnAndIgnoresDisabledCamerasRenderersAndMaskedLayers) {
    Runtime runtime;
    Object& cameraObject = runtime.CreateObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    Object& cube = runtime.CreateObject("Cube");
    MeshRenderer& renderer = cube.AddComponent<MeshRenderer>();
    cube.transform().SetPosition({10, 0, 0});
    EXPECT_FALSE(renderer.isVisible());

    cameraObject.transform().SetEulerAngles({0, 90, 0});  // now facing +X
    EXPECT_TRUE(renderer.isVisible());

    camera.SetEnabled(false);
    EXPECT_FALSE(renderer.isVisible());
    camera.SetEnabled(true);
    // Clears bit 8 alone, so the camera skips layer 8 and still sees layer 0.
    camera.cullingMask = ~(1 << 8);
    cube.SetLayer(8);
    EXPECT_FALSE(renderer.isVisible());
    cube.SetLayer(0);
    EXPECT_TRUE(renderer.isVisible());
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.isVisible());
    renderer.SetEnabled(true);

    // A second camera looking the other way is enough on its own.
    cameraObject.SetActive(false);
    Object& other = runtime.CreateObject("Other");
    other.AddComponent<Camera>();
    // From x 20 and facing -X, this camera has the cube 10 units ahead.
    other.transform().SetPosition({20, 0, 0});
    other.transform().SetEulerAngles({0, -90, 0});
    EXPECT_TRUE(renderer.isVisible());
}

TEST(Renderer, BoundsFollowScaleAndAMissingMeshIsNeverVisible) {
    Runtime runtime;
    runtime.CreateObject("Camera").AddComponent<Camera>();
    Object& object = runtime.CreateObject("Thing");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    object.transform().SetPosition({0, 0, 10});
    object.transform().SetLocalScale({4, 1, 1});
    Bounds bounds = renderer.worldBounds();
    EXPECT_FLOAT_EQ(bounds.size().x, 4.0f);
    EXPECT_FLOAT_EQ(bounds.center().z, 10.0f);

    // The object stays in front of the camera, so only the empty bounds can hide it.
    renderer.primitive = PrimitiveType::None;
    EXPECT_TRUE(renderer.worldBounds().empty());
    EXPECT_FALSE(renderer.isVisible());
}

}  // namespace
}  // namespace engine::test
