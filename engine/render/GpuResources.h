#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>

namespace engine {

class Mesh;
class RenderTexture;
class Texture;

// GPU copies of meshes and textures, made on first use and refreshed when the CPU side's
// version changes; render targets of render textures. Keyed by address: assets live for the
// runtime, and versions are unique, so a reused address is never mistaken for the old asset.
// Owned by the RenderSystem; needs its GL context current.
class GpuResources {
public:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        uint64_t version = 0;
    };
    struct GpuTexture {
        unsigned texture = 0;
        // Drawn by a camera: GL's rows run bottom-up, so samplers flip v.
        bool bottomUp = false;
    };
    struct Target {
        unsigned framebuffer = 0;
        unsigned depth = 0;
        glm::ivec2 size{0};
    };

    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const GpuMesh& Upload(const Mesh& mesh);
    // A 1 × 1 white texture for null or empty ones.
    GpuTexture Bind(const Texture* texture);
    // The framebuffer a camera draws into; its colour is the texture's GPU copy.
    const Target& RenderTarget(RenderTexture& texture);
    // Forgets textures and meshes not used for a while (addresses of freed code-made assets).
    void EndFrame();

private:
    struct TextureEntry {
        unsigned texture = 0;
        uint64_t version = 0;
        bool bottomUp = false;
        int64_t lastUsed = 0;
        Target target;
        uint64_t releases = 0;
    };
    TextureEntry& Entry(const Texture& texture);
    void Release(TextureEntry& entry);

    unsigned m_white = 0;
    int64_t m_frame = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Texture*, TextureEntry> m_textures;
};

}  // namespace engine
