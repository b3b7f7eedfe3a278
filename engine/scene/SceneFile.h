#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Object;
class Runtime;
class Scene;
class Transform;

// The result of building content objects: the top-level objects made, or `ok` false after the
// one error line was logged and everything made was destroyed.
struct BuiltObjects {
    bool ok = false;
    std::vector<Object*> roots;
};

// Builds a JSON list of objects (the scene file's "objects") into `scene`, under `parent` when
// given, inside one Runtime::AwakeBatch: every Awake runs after all fields and references of
// the list are set. `file` names the source in error lines.
BuiltObjects BuildObjects(Runtime& runtime, Scene& scene, const nlohmann::json& objects,
                          const std::string& file, Transform* parent = nullptr);

// Reads a scene file ({"objects": [...]}) and builds it into `scene`. False after logging one
// error line naming the file, the object path and the field when the file is missing, malformed
// or invalid; then nothing of it stays in the scene (its objects are deactivated at once and
// freed at the end of the frame).
bool LoadSceneFile(Runtime& runtime, Scene& scene, const std::string& path);
// The same for a scene file already parsed from `path`.
bool BuildSceneFile(Runtime& runtime, Scene& scene, const nlohmann::json& content,
                    const std::string& path);

// `path` relative to the runtime's content folder when it lies inside it, for error lines.
std::string ContentDisplayPath(const Runtime& runtime, const std::string& path);

}  // namespace engine
