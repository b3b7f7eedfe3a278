/*
 * Keeps GL copies of meshes and textures in maps keyed by asset address. Upload(), Bind() and
 * RenderTarget() create an entry on first use and send the data again when the asset's version
 * differs from the stored one. Texture lookups also stamp the entry with the current frame, and
 * EndFrame() advances that counter and drops textures left idle too long. Returned references
 * point into the maps, so one to a texture's target must not be kept past EndFrame().
 */
#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Frames a texture may go unused before its GPU copy is dropped.
constexpr int64_t kTextureIdleFrames = 600;

// Acts on the texture currently bound. The minifying filter must be set because GL's default
// expects mipmaps, and with level 0 alone uploaded the texture would be incomplete.
void SetSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

GpuResources::GpuResources() {
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling();
}

GpuResources::~GpuResources() {
    for (auto& [mesh, gpu] : m_meshes) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    for (auto& [texture, entry] : m_textures) Release(entry);
    glDeleteTextures(1, &m_white);
}

const GpuResources::GpuMesh& GpuResources::Upload(const Mesh& mesh) {
    GpuMesh& gpu = m_meshes[&mesh];
    // The version is stored after the upload, so an unchanged mesh costs one lookup and no GL
    // calls.
    if (gpu.vertexArray && gpu.version == mesh.version()) return gpu;
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it is made while that array
    // is bound. Unbinding the array at the end keeps later bindings from altering it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // The vertex shaders must declare the same locations: 0 position, 1 normal, 2 uv.
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.version = mesh.version();
    return gpu;
}

// Finds or creates the entry and marks it as used in this frame. Fresh CPU pixels replace whatever
// a camera drew, so `bottomUp` is cleared with the upload.
GpuResources::TextureEntry& GpuResources::Entry(const Texture& texture) {
    TextureEntry& entry = m_textures[&texture];
    entry.lastUsed = m_frame;
    if (!entry.texture) {
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        SetSampling();
    }
    if (entry.version != texture.version()) {
        entry.version = texture.version();
        entry.bottomUp = false;
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (texture.width() > 0 && texture.height() > 0) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture.pixels().data());
        }
    }
    return entry;
}

// Returns the GL name and leaves binding it to the caller. Entry() touches the active unit's
// binding when it creates or uploads.
GpuResources::GpuTexture GpuResources::Bind(const Texture* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {m_white, false};
    TextureEntry& entry = Entry(*texture);
    return {entry.texture, entry.bottomUp};
}

const GpuResources::Target& GpuResources::RenderTarget(RenderTexture& texture) {
    auto existing = m_textures.find(&texture);
    // A changed release count means the GPU copy was given up since the last call. Releasing comes
    // before Entry(), which then sees an empty entry and builds a new texture.
    if (existing != m_textures.end() && existing->second.releases != texture.releaseCount())
        Release(existing->second);
    texture.ApplySize();
    TextureEntry& entry = Entry(texture);
    entry.releases = texture.releaseCount();
    glm::ivec2 size(texture.width(), texture.height());
    // The depth buffer must match the colour size, so a resize gives it new storage while the
    // framebuffer is reused. This branch leaves the framebuffer bound, the cached path binds
    // nothing; callers bind it themselves.
    if (!entry.target.framebuffer || entry.target.size != size) {
        if (!entry.target.framebuffer) {
            glGenFramebuffers(1, &entry.target.framebuffer);
            glGenRenderbuffers(1, &entry.target.depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, entry.target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, entry.target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture,
                               0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  entry.target.depth);
        entry.target.size = size;
    }
    // What the camera draws now replaces the uploaded pixels.
    entry.bottomUp = true;
    return entry.target;
}

// Resetting the entry zeroes its names and version, so a second release does nothing and the next
// Entry() starts afresh.
void GpuResources::Release(TextureEntry& entry) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    if (entry.target.framebuffer) glDeleteFramebuffers(1, &entry.target.framebuffer);
    if (entry.target.depth) glDeleteRenderbuffers(1, &entry.target.depth);
    entry = {};
}

void GpuResources::EndFrame() {
    ++m_frame;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A texture last used in frame 100 is dropped when the counter reaches 700.
        if (m_frame - it->second.lastUsed < kTextureIdleFrames) {
            ++it;
            continue;
        }
        Release(it->second);
        it = m_textures.erase(it);
    }
}

}  // namespace engine
