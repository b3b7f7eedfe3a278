/*
 * Writes small asset files into a temporary directory and checks what the runtime's resources make
 * of them: textures, meshes, materials and render textures. The fixture creates the files before
 * the runtime that is pointed at them and removes them afterwards. Tests load by a path below
 * resources, without the extension, and compare the result with the values written here. For a
 * broken file they expect null and a log line that names it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// One triangle in a glTF file with its buffer inline: positions (0,0,0) (1,0,0) (0,2,0), under a
// node that moves it 5 m along Z.
constexpr const char* kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 0, 5]}],
  "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 42, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAEAAAAAAAAABAAIA"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 2, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

class RenderResourcesTest : public ::testing::Test {
protected:
    // Static because it runs in the constructor's initializer list, before the members exist.
    static std::string MakeContent() {
        // The process id keeps test processes that run side by side apart. Within one process the
        // tests follow each other, and each removes the directory before the next one creates it
        // again.
        fs::path root =
            fs::temp_directory_path() / ("render-resources-" + std::to_string(::getpid()));
        fs::create_directories(root / "resources/Textures");
        fs::create_directories(root / "resources/Models");
        fs::create_directories(root / "resources/Materials");
        // RGBA32 means the bytes lie in the order R, G, B, A on every platform, so the array below
        // can be copied in as it is.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        // The upper row is red and green, the lower one blue and a half-transparent white. Four
        // different pixels reveal a flipped image or swapped channels.
        const uint8_t image[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 128};
        // Copied row by row, because the surface's pitch may be larger than the 8 bytes that two
        // pixels take.
        for (int row = 0; row < 2; ++row)
            std::memcpy(pixels + row * surface->pitch, image + row * 8, 8);
        IMG_SavePNG(surface, (root / "resources/Textures/Quad.png").c_str());
        SDL_FreeSurface(surface);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(root / "resources/Textures/Broken.png") << "not an image";
        std::ofstream(root / "resources/Models/Triangle.gltf") << kTriangleGltf;
        std::ofstream(root / "resources/Models/Broken.gltf") << "{\"asset\": ";
        std::ofstream(root / "resources/Materials/Red.json")
            << R"({"type": "Material", "color": "#FF0000", "texture": "Textures/Quad", "tiling": [2, 3]})";
        // The "type" entry says what the asset is, not the directory: this one lies under
        // Materials and is loaded as a RenderTexture.
        std::ofstream(root / "resources/Materials/Screen.json")
            << R"({"type": "RenderTexture", "size": [320, 180]})";
        return root.string();
    }

    RenderResourcesTest()
        : m_content(MakeContent()),
          runtime(RuntimeOptions{.headless = true, .contentDir = m_content}) {}
    // This body runs before the members are destroyed, so the runtime still exists when its files
    // go; nothing may read content during its teardown.
    ~RenderResourcesTest() override { fs::remove_all(m_content); }

    // Members are built in this order: the path has to be set before the runtime takes it as its
    // contentDir, and the log capture is in place before the runtime starts.
    std::string m_content;
    LogCapture log;
    Runtime runtime;
};

TEST_F(RenderResourcesTest, PngResourcesDecodeToTopDownRgbaPixels) {
    Texture* texture = runtime.resources().Load<Texture>("Textures/Quad");
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 2);
    const auto& p = texture->pixels();
    EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    // Bytes 12 to 15 are the last pixel, at the bottom right. Its colour is still 255 beside an
    // alpha of 128, so the channels are not multiplied by alpha.
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 12, p.end()),
              (std::vector<uint8_t>{255, 255, 255, 128}));
}

TEST_F(RenderResourcesTest, AGltfModelBecomesOneMeshPlacedAndMirroredIntoTheLeftHandedWorld) {
    Mesh* mesh = runtime.resources().Load<Mesh>("Models/Triangle");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->indices.size(), 3u);
    // The file's (1, 0, 0) moves by the node's (0, 0, 5) to (1, 0, 5), and mirroring negates x.
    EXPECT_EQ(mesh->vertices[1].position, glm::vec3(-1, 0, 5));
    EXPECT_EQ(mesh->vertices[2].position, glm::vec3(0, 2, 5));
    EXPECT_EQ(mesh->bounds().min, glm::vec3(-1, 0, 5));
    // The file's triangle faces +Z; mirrored, its winding turns so it still does.
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 2, 1}));
    const auto& v = mesh->vertices;
    // The edges are taken in the order of the indices 0, 2, 1: (0, 2, 0) × (-1, 0, 0) is (0, 0,
    // 2), which points along +Z.
    glm::vec3 face = glm::cross(v[2].position - v[0].position, v[1].position - v[0].position);
    EXPECT_GT(face.z, 0.0f);
    // The file has no normals: they come from the face.
    EXPECT_EQ(v[0].normal, glm::vec3(0, 0, 1));
}

TEST_F(RenderResourcesTest, BrokenFilesLogAnErrorNamingTheFile) {
    // A file that cannot be decoded gives null, the same as a failed load of a model, and the log
    // carries the full file name although the load left out the extension.
    EXPECT_EQ(runtime.resources().Load<Texture>("Textures/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("resources/Textures/Broken.png: cannot decode the image"));
    EXPECT_EQ(runtime.resources().Load<Mesh>("Models/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("resources/Models/Broken.gltf: cannot read the model"));
}

TEST_F(RenderResourcesTest, MaterialAndRenderTextureAssetsReadTheirFields) {
    Material* material = runtime.resources().Load<Material>("Materials/Red");
    ASSERT_NE(material, nullptr);
    // The colour was authored with six digits and no alpha, which reads as fully opaque.
    EXPECT_EQ(material->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->tiling, glm::vec2(2, 3));
    ASSERT_NE(material->texture.get(), nullptr);
    // The width of 2 shows that the path in the material led to the image written by the fixture.
    EXPECT_EQ(material->texture->width(), 2);

    RenderTexture* target = runtime.resources().Load<RenderTexture>("Materials/Screen");
    ASSERT_NE(target, nullptr);
    target->ApplySize();
    EXPECT_EQ(target->width(), 320);
    EXPECT_EQ(target->height(), 180);
    // Taken before the release, which sets the size to 0 and has to change the version, so that
    // whoever remembers the old number can tell that the target is different. The test fixes only
    // that it changes, not by how much.
    uint64_t version = target->version();
    target->Release();
    EXPECT_EQ(target->width(), 0);
    EXPECT_NE(target->version(), version);
}

}  // namespace
}  // namespace engine::test
