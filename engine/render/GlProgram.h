#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace engine {

// A linked GLSL program with its uniform locations looked up once by name. Needs a current GL
// context; used by the renderers only.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` holding the compiler's or linker's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);
    void Set(const char* name, const glm::mat3& value);

private:
    int Location(const char* name);

    unsigned m_program = 0;
    std::unordered_map<std::string, int> m_locations;
};

}  // namespace engine
