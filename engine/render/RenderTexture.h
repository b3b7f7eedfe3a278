#pragma once

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace engine {

template <typename T>
class TypeBuilder;

// An offscreen colour target: a Camera whose targetTexture names it draws into it, and a
// RawImage of the UI shows it like any texture. Pixels written with SetPixels (a video frame)
// are uploaded as for a Texture; a camera's drawing replaces them on the GPU only. A resource
// file is a ".json" asset of type "RenderTexture" with its width and height.
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height) : Texture(width, height), size(width, height) {}

    // Authored size [pixels, width × height]; applied on first use and after Release().
    glm::vec2 size{256.0f, 256.0f};
    // Discards the contents and the GPU target; the next use makes them anew at `size`.
    void Release();
    // Increments on Release, so the renderer knows to drop its target.
    uint64_t releaseCount() const { return m_releases; }
    // Brings the image to the authored size (no-op when it already is).
    void ApplySize();

    static void Reflect(TypeBuilder<RenderTexture>& type);

private:
    uint64_t m_releases = 0;
};

}  // namespace engine
