/*
 * Uploads a frame's debug lines as one vertex stream and draws them with a single call. Init must
 * succeed before Draw, as it builds the program and records the vertex layout that Draw relies on.
 * Draw picks the front camera afresh on each call, so a change of depth or target shows at once.
 */
#include "engine/render/DebugDrawRenderer.h"

#include <epoxy/gl.h>

#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The camera whose picture ends up on screen: the deepest enabled one without a target.
const Camera* FrontCamera(Runtime& runtime) {
    const Camera* front = nullptr;
    for (const Camera* camera : runtime.FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled() || !camera->targetTexture.empty()) continue;
        // On equal depth the camera found later wins.
        if (!front || camera->depth >= front->depth) front = camera;
    }
    return front;
}

}  // namespace

DebugDrawRenderer::~DebugDrawRenderer() {
    // Zero means Init never got as far as creating the object, so there is nothing to delete.
    // Otherwise the GL context must still be current here.
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
}

bool DebugDrawRenderer::Init(std::string& error) {
    // Built first, so a failed build returns before any buffer or vertex array exists.
    if (!m_program.Build(kLineVertex, kLineFragment, error)) return false;
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vertexArray);
    // Must be bound before the attribute pointers are set, because each pointer records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    constexpr GLsizei kStride = 7 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void DebugDrawRenderer::Draw(Runtime& runtime, const std::vector<DebugDraw::Line>& lines,
                             glm::ivec2 size) {
    const Camera* camera = FrontCamera(runtime);
    if (!camera || lines.empty()) return;
    // Clearing keeps the capacity, so later frames can refill the vector without allocating.
    m_vertices.clear();
    for (const DebugDraw::Line& line : lines) {
        for (const glm::vec3& end : {line.from, line.to}) {
            m_vertices.insert(m_vertices.end(), {end.x, end.y, end.z, line.color.r, line.color.g,
                                                 line.color.b, line.color.a});
        }
    }
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    m_program.Use();
    m_program.Set("uViewProjection", camera->viewProjectionMatrix());
    glBindVertexArray(m_vertexArray);
    // A vertex array doesn't restore this binding, and the upload below goes to whatever is bound
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(float)), m_vertices.data(),
                 GL_STREAM_DRAW);
    // Two vertices a line: 10 lines make 20 vertices, or 140 floats.
    glDrawArrays(GL_LINES, 0, GLsizei(lines.size() * 2));
    glBindVertexArray(0);
    // Leaves depth testing on for whatever is drawn next.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
