/*
 * Draws a 2D command list over whatever the window already shows. One unit quad and one shader
 * program serve every command: uniforms place it, pick its texture region and tint it. Quad
 * textures are bound through GpuResources, while text goes through a texture cache owned here and
 * aged by a frame counter that each Draw advances. Init must have succeeded before the first Draw,
 * which sets its own viewport and leaves depth testing, culling and blending off.
 */
#include "engine/render/OverlayRenderer.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/GpuResources.h"

namespace engine {
namespace {

// Frames a text texture may go unused before it is dropped.
constexpr int64_t kTextIdleFrames = 120;

// The unit quad is placed by uniforms; `vLocal` runs 0…1 over it (y downwards) for the fills.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec4 uRect;
uniform vec4 uUv;
uniform int uFlipV;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vec2 pixel = uRect.xy + aCorner * uRect.zw;
    vLocal = aCorner;
    vUv = uUv.xy + aCorner * uUv.zw;
    if (uFlipV != 0) vUv.y = 1.0 - vUv.y;
    gl_Position = vec4(pixel.x / uScreen.x * 2.0 - 1.0, 1.0 - pixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Fill 1 keeps the left part, 2 the bottom part and 3 a clockwise sector, each up to uFillAmount.
// With fill 3 and 0.25, three o'clock gives an angle of a quarter turn, so the sector from twelve
// to three stays.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFill;
uniform float uFillAmount;
out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
    if (uFill == 1 && vLocal.x > uFillAmount) discard;
    if (uFill == 2 && 1.0 - vLocal.y > uFillAmount) discard;
    if (uFill == 3) {
        vec2 d = vLocal - vec2(0.5);
        float angle = atan(d.x, -d.y);  // 0 at twelve o'clock, growing clockwise
        if (angle < 0.0) angle += kTau;
        if (angle / kTau > uFillAmount) discard;
    }
    fragColor = uColor * texture(uTexture, vUv);
}
)";

// Covers what shapes the pixels and leaves out colour and position, which are applied when
// drawing. Bold "Hi" at size 16.4, unwrapped, with align 0 gives "16b00|Hi"; size 15.6 gives the
// same key and shares the texture.
std::string TextKey(const DrawText& text) {
    return std::to_string(std::lround(text.fontSize)) + (text.bold ? "b" : "r") +
           std::to_string(text.wrap ? std::lround(text.rect.width) : 0) +
           std::to_string(static_cast<int>(text.align)) + "|" + text.text;
}

// Centring rounds down to a whole pixel: size 31 in a space of 100 starts at 34. A size larger
// than the space gives a negative offset for centre and end, so the text sticks out before the
// start.
float AlignOffset(float space, float size, int where) {
    // where: 0 start, 1 centre, 2 end
    return where == 0 ? 0.0f : where == 1 ? std::floor((space - size) * 0.5f) : space - size;
}

}  // namespace

OverlayRenderer::OverlayRenderer(GpuResources& gpu) : m_gpu(gpu) {}

OverlayRenderer::~OverlayRenderer() {
    // An entry whose text produced no image holds texture 0, which glDeleteTextures ignores.
    for (auto& [key, cached] : m_text) glDeleteTextures(1, &cached.texture);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
}

bool OverlayRenderer::Init(std::string& error) {
    if (!m_program.Build(kVertex, kFragment, error)) return false;
    // Two triangles that cover the unit square, six vertices in all, matching the count in both
    // glDrawArrays calls.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void OverlayRenderer::Draw(const DrawList2D& list, glm::ivec2 screenSize) {
    ++m_frame;
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that it accumulates coverage: 0.5 over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program.Use();
    m_program.Set("uScreen", glm::vec2(screenSize));
    m_program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vertexArray);
    for (const DrawCommand& command : list.commands()) {
        if (const auto* quad = std::get_if<DrawQuad>(&command))
            DrawQuadCommand(*quad);
        else
            DrawTextCommand(std::get<DrawText>(command));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Runs after the commands, so text drawn in this frame already carries the current frame
    // number and stays.
    DropIdleText();
}

void OverlayRenderer::DrawQuadCommand(const DrawQuad& quad) {
    // An unfilled quad ignores fillAmount, so only the fill modes can be skipped here.
    if (quad.fill != QuadFill::None && quad.fillAmount <= 0.0f) return;
    GpuResources::GpuTexture texture = m_gpu.Bind(quad.texture);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    m_program.Set("uRect", glm::vec4(quad.rect.x, quad.rect.y, quad.rect.width, quad.rect.height));
    m_program.Set("uUv", glm::vec4(quad.uv.x, quad.uv.y, quad.uv.width, quad.uv.height));
    m_program.Set("uFlipV", texture.bottomUp ? 1 : 0);
    m_program.Set("uColor", glm::vec4(quad.color.r, quad.color.g, quad.color.b, quad.color.a));
    m_program.Set("uFill", static_cast<int>(quad.fill));
    m_program.Set("uFillAmount", quad.fillAmount);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void OverlayRenderer::DrawTextCommand(const DrawText& text) {
    // Returning before the cache lookup means fully transparent text is neither rasterized nor
    // marked as used, so its texture ages out while hidden.
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const CachedText& cached = TextTexture(text);
    if (!cached.texture) return;
    glm::vec2 size(cached.size);
    float x = text.rect.x + AlignOffset(text.rect.width, size.x, static_cast<int>(text.align));
    float y =
        text.rect.y + AlignOffset(text.rect.height, size.y, static_cast<int>(text.verticalAlign));
    glBindTexture(GL_TEXTURE_2D, cached.texture);
    // Whole-pixel corners with the image's own size map one texel to one pixel, which keeps linear
    // filtering from blurring the glyphs.
    m_program.Set("uRect", glm::vec4(std::round(x), std::round(y), size.x, size.y));
    m_program.Set("uUv", glm::vec4(0, 0, 1, 1));
    m_program.Set("uFlipV", 0);
    m_program.Set("uColor", glm::vec4(text.color.r, text.color.g, text.color.b, text.color.a));
    // Uniforms keep their values between draws, so a fill left by an earlier quad would otherwise
    // cut the text.
    m_program.Set("uFill", 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Finds or creates the cache entry and stamps it before anything else. The returned reference
// survives later insertions, since unordered_map keeps its elements in place, but not the erase in
// DropIdleText.
const OverlayRenderer::CachedText& OverlayRenderer::TextTexture(const DrawText& text) {
    CachedText& cached = m_text[TextKey(text)];
    cached.lastUsed = m_frame;
    if (cached.texture) return cached;
    TextImage image = Fonts::Rasterize(text.text, text.fontSize, text.bold,
                                       text.wrap ? text.rect.width : 0.0f, text.align);
    // The entry stays with texture 0, so the caller skips it and the next request rasterizes
    // again.
    if (image.width <= 0 || image.height <= 0) return cached;
    glGenTextures(1, &cached.texture);
    glBindTexture(GL_TEXTURE_2D, cached.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cached.size = {image.width, image.height};
    return cached;
}

void OverlayRenderer::DropIdleText() {
    for (auto it = m_text.begin(); it != m_text.end();) {
        // Text last used in frame 10 stays through frame 129 and goes in frame 130.
        if (m_frame - it->second.lastUsed < kTextIdleFrames) {
            ++it;
            continue;
        }
        if (it->second.texture) glDeleteTextures(1, &it->second.texture);
        it = m_text.erase(it);
    }
}

}  // namespace engine
