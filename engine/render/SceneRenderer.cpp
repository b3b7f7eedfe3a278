/*
 * Turns the runtime's meshes, lights and cameras into GL draw calls. Draw gathers the active
 * objects once into a Scene, sorts lights and cameras, then handles one camera at a time: an
 * optional depth pass from the light, then the lit pass into the camera's target. The two passes
 * share one shadow texture, `m_lightMatrix` and `m_shadowActive`, which are rewritten for the next
 * camera, so a camera's lit pass must follow its own shadow pass directly. Init must have
 * succeeded before Draw, and the GL context must be current throughout, also on destruction.
 */
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/project/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

constexpr int kShadowMapSize = 2048;
// These two limits are repeated as literal array sizes, 4 and 8, in the fragment shader; change
// both places together, or SetLights writes elements the shader does not have.
constexpr int kMaxDirectional = 4;
constexpr int kMaxPoint = 8;
// [metres] from the camera over which the directional shadow is drawn.
constexpr float kShadowDistance = 40.0f;

// The light-space position is left undivided here; Shadow() in the fragment shader divides by w
// and maps -1..1 to 0..1 for the lookup.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightSpace;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLightSpace = uLightMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Shadow() averages nine depth comparisons around the texel, so edges fade in steps, and returns 1
// (fully lit) outside the map. Its bias grows from 0.0008 for a surface facing the light towards
// 0.0025 at a grazing angle. Point light fades to nothing at its range: at distance 5 with range
// 10 the falloff is 1 - 25/100 = 0.75, squared to 0.5625. Unlit materials return before any light
// is read.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uFlipV;
uniform vec2 uTiling;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform int uShadowLight;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow(vec3 normal, vec3 toLight) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(normal, toLight)), 0.0008);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
    return lit / 9.0;
}

void main() {
    vec2 uv = vUv * uTiling;
    if (uFlipV == 0) uv.y = 1.0 - uv.y;
    vec4 base = uColor * texture(uTexture, uv);
    if (uUnlit != 0) { fragColor = base; return; }
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) normal = -normal;
    vec3 light = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i) {
        vec3 toLight = -uDirectionalDirection[i];
        float amount = max(dot(normal, toLight), 0.0);
        if (i == uShadowLight && amount > 0.0) amount *= Shadow(normal, toLight);
        light += uDirectionalColor[i] * amount;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 offset = uPointPosition[i] - vWorld;
        float distance = length(offset);
        float falloff = clamp(1.0 - (distance * distance) / (uPointRange[i] * uPointRange[i]), 0.0, 1.0);
        light += uPointColor[i] * max(dot(normal, offset / max(distance, 1e-4)), 0.0) * falloff * falloff;
    }
    fragColor = vec4(base.rgb * light, base.a);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

// Empty because the shadow pass needs depth alone, which the rasteriser writes without help from
// the shader.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The channels are used as stored, with no transfer curve applied, and alpha is dropped. A
// negative intensity counts as zero, so a light cannot subtract.
glm::vec3 LinearColor(const Color& color, float intensity) {
    return glm::vec3(color.r, color.g, color.b) * std::max(intensity, 0.0f);
}

}  // namespace

// What one Draw call works on. The pointers are borrowed from the runtime and the Scene is a local
// of Draw, so nothing here may be kept past the frame.
struct SceneRenderer::Scene {
    std::vector<const MeshRenderer*> renderers;
    std::vector<const Light*> directional;  // brightest first
    std::vector<const Light*> point;
    Color ambient;
    bool shadows = false;
};

SceneRenderer::SceneRenderer(GpuResources& gpu) : m_gpu(gpu) {}

// A name of zero means Init stopped before creating that object, so a renderer whose shaders
// failed to build can still be destroyed.
SceneRenderer::~SceneRenderer() {
    if (m_shadowFramebuffer) glDeleteFramebuffers(1, &m_shadowFramebuffer);
    if (m_shadowTexture) glDeleteTextures(1, &m_shadowTexture);
}

bool SceneRenderer::Init(std::string& error) {
    if (!m_lit.Build(kLitVertex, kLitFragment, error)) return false;
    if (!m_depth.Build(kDepthVertex, kDepthFragment, error)) return false;
    glGenTextures(1, &m_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete, so a plain linear filter is required.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return the result of a comparison instead of the depth: 1
    // where the reference depth is less than or equal to the stored one, so the point is lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    // The framebuffer has no colour attachment; without turning off the draw and read buffers, GL
    // 3.3 may report it as incomplete. The setting belongs to the bound framebuffer, so the
    // window's is unaffected.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SceneRenderer::Draw(Runtime& runtime, const QualityLevel& quality, Color ambient,
                         unsigned screenFramebuffer, glm::ivec2 screenSize) {
    Scene scene;
    scene.ambient = ambient;
    scene.shadows = quality.shadows;
    for (const MeshRenderer* renderer : runtime.FindObjectsOfType<MeshRenderer>()) {
        // Renderers without a mesh are left out here, which is why both passes dereference
        // currentMesh() without a check.
        if (renderer->isActiveAndEnabled() && renderer->currentMesh())
            scene.renderers.push_back(renderer);
    }
    for (const Light* light : runtime.FindObjectsOfType<Light>()) {
        // A light that adds nothing is dropped before it can take one of the limited shader slots.
        if (!light->isActiveAndEnabled() || light->intensity <= 0.0f) continue;
        (light->lightType == LightType::Directional ? scene.directional : scene.point)
            .push_back(light);
    }
    // Brightest first matters twice: SetLights uploads just the first four, and the shadow light
    // is the one at index 0. Lights of equal intensity keep the order they were found in, so the
    // choice does not flicker through the sort.
    std::stable_sort(scene.directional.begin(), scene.directional.end(),
                     [](const Light* a, const Light* b) { return a->intensity > b->intensity; });

    std::vector<Camera*> cameras;
    for (Camera* camera : runtime.FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    // Offscreen cameras first, so the screen's cameras and the overlay show this frame's image.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Within each group a lower depth draws first and a higher one lands over it. An offscreen
        // camera of depth 5 still comes before a screen camera of depth 0.
        bool aOff = !a->targetTexture.empty(), bOff = !b->targetTexture.empty();
        if (aOff != bOff) return aOff;
        return a->depth < b->depth;
    });

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // World space is left-handed, so front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    for (const Camera* camera : cameras) {
        RenderTexture* target = camera->targetTexture.get();
        const Light* shadowLight = nullptr;
        if (scene.shadows && !scene.directional.empty() && scene.directional.front()->shadows)
            shadowLight = scene.directional.front();
        // Set anew for each camera before DrawCamera, since SetLights reads it to decide whether
        // the shader samples the shadow map.
        m_shadowActive = shadowLight != nullptr;
        // Runs before the camera's target is bound, because it binds the shadow framebuffer and
        // sets its own viewport. The map is redrawn per camera since the box it covers follows the
        // camera.
        if (shadowLight) DrawShadowMap(*camera, scene, *shadowLight);
        glm::ivec2 size = screenSize;
        if (target) {
            const GpuResources::Target& offscreen = m_gpu.RenderTarget(*target);
            glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
            size = offscreen.size;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
        }
        DrawCamera(*camera, scene, size);
    }
    // Leaves culling off and the screen framebuffer bound for whatever draws next, even when the
    // last camera drew into a texture.
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
}

void SceneRenderer::DrawShadowMap(const Camera& camera, const Scene& scene, const Light& light) {
    // A box around the near part of the camera's view, seen along the light's direction.
    glm::vec3 direction = glm::normalize(light.transform().forward());
    // With a far plane of 1000 the reach is 40, so the box is centred 20 ahead of the camera. A 60
    // degree field of view gives a radius of 20 / cos(30°), about 23.1. Clamping the angle to 120
    // keeps the cosine at 0.5 or more, so the radius never exceeds the reach.
    float reach = std::min(camera.farClipPlane, kShadowDistance);
    glm::vec3 center =
        camera.transform().position() + camera.transform().forward() * (reach * 0.5f);
    float radius =
        reach * 0.5f / std::cos(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 120.0f) * 0.5f));
    // lookAt needs an up vector that is not parallel to the view direction; for a light pointing
    // almost straight up or down, Z replaces Y.
    glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye sits two radii back and the depth range is four radii long, so the centre falls in
    // the middle of it. For a radius of 23 that is 46 back and 92 deep, leaving room for casters
    // between the light and the viewed area.
    glm::mat4 view = glm::lookAt(center - direction * radius * 2.0f, center, up);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    m_lightMatrix = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface are drawn into the map, so an open or single-sided mesh casts
    // whichever way it faces the light. Culling is turned on again at the end because DrawCamera
    // relies on it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so surfaces do
    // not shadow themselves; this adds to the bias in the shader.
    glPolygonOffset(1.5f, 2.0f);
    m_depth.Use();
    // Nothing is tested against the camera's frustum here, since a mesh out of view can still
    // throw its shadow into it.
    for (const MeshRenderer* renderer : scene.renderers) {
        if (!renderer->castShadows) continue;
        const GpuResources::GpuMesh& mesh = m_gpu.Upload(*renderer->currentMesh());
        m_depth.Set("uLightModel", m_lightMatrix * renderer->transform().localToWorldMatrix());
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Writes uniforms of the program in use, so `m_lit` must be bound first, as DrawCamera does.
// Lights beyond the shader's limits are ignored: of six directional lights, the four brightest
// count.
void SceneRenderer::SetLights(const Scene& scene) {
    int directional = std::min<int>(int(scene.directional.size()), kMaxDirectional);
    m_lit.Set("uAmbient", LinearColor(scene.ambient, 1.0f));
    m_lit.Set("uDirectionalCount", directional);
    for (int i = 0; i < directional; ++i) {
        const Light& light = *scene.directional[size_t(i)];
        std::string index = "[" + std::to_string(i) + "]";
        m_lit.Set(("uDirectionalDirection" + index).c_str(),
                  glm::normalize(light.transform().forward()));
        m_lit.Set(("uDirectionalColor" + index).c_str(), LinearColor(light.color, light.intensity));
    }
    int point = std::min<int>(int(scene.point.size()), kMaxPoint);
    m_lit.Set("uPointCount", point);
    for (int i = 0; i < point; ++i) {
        const Light& light = *scene.point[size_t(i)];
        std::string index = "[" + std::to_string(i) + "]";
        m_lit.Set(("uPointPosition" + index).c_str(), light.transform().position());
        m_lit.Set(("uPointColor" + index).c_str(), LinearColor(light.color, light.intensity));
        // The shader divides by the range squared, so a zero range is raised to a small positive
        // one.
        m_lit.Set(("uPointRange" + index).c_str(), std::max(light.range, 1e-3f));
    }
    // Index 0 is the brightest directional light, the one Draw gave to DrawShadowMap. -1 matches
    // no loop index, so the shader then skips the shadow lookup.
    m_lit.Set("uShadowLight", m_shadowActive ? 0 : -1);
}

// Expects the target framebuffer to be bound already. With a clear flag other than SolidColor or
// Depth, neither colour nor depth is cleared; Depth alone keeps the earlier picture and draws over
// it.
void SceneRenderer::DrawCamera(const Camera& camera, const Scene& scene, glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& clear = camera.clearColor;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    Frustum frustum = camera.frustum();
    m_lit.Use();
    m_lit.Set("uViewProjection", camera.viewProjectionMatrix());
    m_lit.Set("uLightMatrix", m_lightMatrix);
    // The two samplers have different types and so must refer to different texture units, even in
    // a frame without shadows: GL rejects a draw where both point at the same one.
    m_lit.Set("uTexture", 0);
    m_lit.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    SetLights(scene);
    for (const MeshRenderer* renderer : scene.renderers) {
        if (!camera.DrawsLayer(renderer->object().layer())) continue;
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        // The same box and frustum test as Renderer::isVisible, made here for one camera and with
        // the matrix reused for drawing.
        if (!frustum.Intersects(renderer->localBounds().Transformed(model))) continue;
        const Material& material = renderer->currentMaterial();
        GpuResources::GpuTexture texture = m_gpu.Bind(material.texture.get());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.texture);
        // The vertex V is flipped for images stored top row first; a bottom-up texture is sampled
        // as it is.
        m_lit.Set("uFlipV", texture.bottomUp ? 1 : 0);
        m_lit.Set("uTiling", material.tiling);
        m_lit.Set("uUnlit", material.unlit ? 1 : 0);
        const Color& color = material.color;
        m_lit.Set("uColor", glm::vec4(color.r, color.g, color.b, color.a));
        m_lit.Set("uModel", model);
        // The inverse transpose keeps normals perpendicular under uneven scale: a mesh stretched
        // by 2 along X needs its normals' X halved, not doubled. The shader normalises the result.
        m_lit.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
        const GpuResources::GpuMesh& mesh = m_gpu.Upload(*renderer->currentMesh());
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace engine
