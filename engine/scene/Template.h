#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

class Object;
class Transform;

// An object tree kept as content, loaded from a {"template": {...}} resource and built anew by
// each Instantiate. References inside it resolve within the instance being built.
class Template : public Asset {
public:
    Template(nlohmann::json root, std::string file)
        : m_root(std::move(root)), m_file(std::move(file)) {}
    // The root object, in the scene file's object format.
    const nlohmann::json& root() const { return m_root; }
    // The file it came from, for error lines.
    const std::string& file() const { return m_file; }

private:
    nlohmann::json m_root;
    std::string m_file;
};

// Builds the template into the active scene (or under `parent`, in the parent's scene), every
// component waking after the whole instance is built. A template that fails to build logs one
// error line and yields an empty object of the template's name, so callers never get a
// half-built tree.
Object& Instantiate(const Template& source, Transform* parent = nullptr);
// The same, with the root placed at a local position and rotation.
Object& Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                    Transform* parent = nullptr);

}  // namespace engine
