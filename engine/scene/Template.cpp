#include "engine/scene/Template.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {
namespace {

Scene& TargetScene(Runtime& runtime, Transform* parent) {
    if (parent && parent->object().scene()) return *parent->object().scene();
    // With neither a parent's scene nor an active one, a new scene is created and made active, so
    // the caller always gets a scene.
    if (!runtime.activeScene()) runtime.SetActiveScene(runtime.CreateScene("Untitled"));
    return *runtime.activeScene();
}

Object& Build(const Template& source, Transform* parent, const glm::vec3* position,
              const glm::quat* rotation) {
    Runtime& runtime = Runtime::Get();
    Scene& scene = TargetScene(runtime, parent);
    Runtime::AwakeBatch batch(runtime);
    ObjectBuilder builder(runtime, scene, source.file());
    Object* root = builder.BuildTemplate(source, parent);
    if (root && builder.Finish()) {
        // Set while the batch is still open, so components wake with the caller's placement rather
        // than the template's own.
        if (position) root->transform().SetLocalPosition(*position);
        if (rotation) root->transform().SetLocalRotation(*rotation);
        return *root;
    }
    Log::Error(builder.error());
    builder.Abandon();
    // On a root that isn't a JSON object, find() returns end(), so the asset's name is used, as it
    // is when "name" isn't a string.
    auto name = source.root().find("name");
    bool named = name != source.root().end() && name->is_string();
    Object& empty = runtime.CreateObject(named ? name->get<std::string>() : source.name(), &scene);
    if (parent) empty.transform().SetParent(parent, false);
    return empty;
}

}  // namespace

Object& Instantiate(const Template& source, Transform* parent) {
    return Build(source, parent, nullptr, nullptr);
}

Object& Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                    Transform* parent) {
    return Build(source, parent, &position, &rotation);
}

}  // namespace engine
