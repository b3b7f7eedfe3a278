/*
 * Turns scene JSON into live objects and reports a failure as a single log line. Control runs
 * downwards: LoadSceneFile reads and parses the text, BuildSceneFile checks the top-level shape,
 * and BuildObjects drives an ObjectBuilder over the list. A caller that already holds parsed JSON
 * enters at the second or third step. The step that fails does the logging, so the ones above it
 * just pass the false result on.
 */
#include "engine/scene/SceneFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {

BuiltObjects BuildObjects(Runtime& runtime, Scene& scene, const nlohmann::json& objects,
                          const std::string& file, Transform* parent) {
    // Declared before the builder, so the batch closes last: by then the build has been either
    // finished or abandoned.
    Runtime::AwakeBatch batch(runtime);
    ObjectBuilder builder(runtime, scene, file);
    if (builder.BuildList(objects, parent) && builder.Finish()) return {true, builder.roots()};
    Log::Error(builder.error());
    builder.Abandon();
    return {};
}

std::string ContentDisplayPath(const Runtime& runtime, const std::string& path) {
    const std::string& content = runtime.options().contentDir;
    // With a content folder "content", "content/scenes/A.json" becomes "scenes/A.json". The slash
    // test keeps "content2/A.json" whole, and the size test guarantees that something is left
    // after the slash.
    if (!content.empty() && path.size() > content.size() + 1 &&
        path.compare(0, content.size(), content) == 0 && path[content.size()] == '/')
        return path.substr(content.size() + 1);
    return path;
}

bool LoadSceneFile(Runtime& runtime, Scene& scene, const std::string& path) {
    std::string display = ContentDisplayPath(runtime, path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: no such scene file", display);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json content;
    try {
        content = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& error) {  // a syntax error or a number overflow
        Log::Error("{}: malformed JSON: {}", display, error.what());
        return false;
    }
    return BuildSceneFile(runtime, scene, content, path);
}

bool BuildSceneFile(Runtime& runtime, Scene& scene, const nlohmann::json& content,
                    const std::string& path) {
    std::string display = ContentDisplayPath(runtime, path);
    if (!content.is_object() || !content.contains("objects")) {
        Log::Error("{}: expected {{\"objects\": [ … ]}}", display);
        return false;
    }
    // Checked before anything is built, so a misspelt key fails the load without creating an
    // object.
    for (const auto& [key, value] : content.items()) {
        if (key != "objects") {
            Log::Error("{} › {}: unknown key in a scene file", display, key);
            return false;
        }
    }
    return BuildObjects(runtime, scene, content["objects"], display).ok;
}

}  // namespace engine
