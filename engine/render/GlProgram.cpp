/*
 * Turns a pair of GLSL sources into a linked program and feeds its uniforms. Build() compiles both
 * stages and links them, handing GL's log back through `error` on failure. After that, Use() must
 * come before Set(), because glUniform* writes to whichever program is current, not to m_program.
 * The Set() overloads share Location(), which caches lookups by name.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {
namespace {

// The reported length counts the terminating null and is 0 when there is no log; the buffer then
// still holds one '\0', so the result is an empty string.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(length > 1 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

// Returns 0 on failure, which GL never uses as a shader name. On success the caller owns the
// shader and must delete it.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    // Attached shaders are merely flagged for deletion here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(m_program, true);
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(m_program);
}

int GlProgram::Location(const char* name) {
    auto found = m_locations.find(name);
    if (found != m_locations.end()) return found->second;
    // A name the program has no active uniform for gives -1, which is cached too; glUniform*
    // silently ignores that location.
    int location = glGetUniformLocation(m_program, name);
    m_locations.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, const glm::vec2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    // GL_FALSE means no transpose: glm stores matrices column by column, as GL expects.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat3& value) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
