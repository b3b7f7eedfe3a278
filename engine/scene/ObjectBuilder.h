#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

class Component;
class Object;
class Runtime;
class Scene;
class Template;
class Transform;
struct TypeInfo;

// Builds objects from content JSON (scene files, templates) into one scene. Callers hold a
// Runtime::AwakeBatch around the whole build, call Finish() to resolve references once every
// object exists, and Abandon() on failure, which deactivates and destroys what was made so no
// Awake runs on a half-built tree.
class ObjectBuilder {
public:
    ObjectBuilder(Runtime& runtime, Scene& scene, std::string file);
    ~ObjectBuilder();

    // Builds a list of objects under `parent` (null: scene roots). False at the first error.
    bool BuildList(const nlohmann::json& objects, Transform* parent);
    // Builds one instance of `source` under `parent`; null at the first error.
    Object* BuildTemplate(const Template& source, Transform* parent);
    // Resolves the references of everything built; false at the first that fails.
    bool Finish();
    void Abandon();

    // "file › object path › field: what was wrong".
    const std::string& error() const { return m_context.error(); }
    // The top-level objects built, in file order.
    std::vector<Object*> roots() const;

private:
    // Where paths are registered: one per file or template instance. A template instance's
    // objects are also visible to the enclosing file, its root under the instance's parent and
    // name there.
    struct Scope {
        PathSpace* space;
        std::string file;
        const Scope* outer = nullptr;
        const Object* outerParent = nullptr;  // the instance's parent in the enclosing file
        std::string outerName;                // the instance's name there
    };

    Object* BuildObject(const nlohmann::json& authored, Transform* parent,
                        const PathStep* parentStep, const Scope& scope, int depth);
    Object* BuildInstance(const nlohmann::json& authored, Transform* parent,
                          const PathStep* parentStep, const Scope& scope, int depth);
    bool ApplyObjectFields(Object& object, const nlohmann::json& authored, const PathStep& step,
                           const Scope& scope, int depth, bool isInstance);
    // tag, layer, position, rotation and scale; `active` comes last, once the subtree exists.
    bool ApplySettings(Object& object, const nlohmann::json& authored);
    bool ApplyActive(Object& object, const nlohmann::json& authored);
    template <typename Apply>
    bool ReadSetting(const nlohmann::json& authored, const char* key, Apply apply);
    bool ApplyComponents(Object& object, const nlohmann::json& components, bool overrideExisting);
    bool ApplyComponentFields(const TypeInfo& type, Component& component,
                              const nlohmann::json& authored,
                              std::initializer_list<std::string_view> skip);
    // An instance's changes to objects inside its template, by path below the template's root.
    bool ApplyOverrides(const nlohmann::json& overrides, const Scope& inner,
                        const std::string& rootName);
    bool ApplyOverride(Object& target, const nlohmann::json& changes);
    static Component* FindOwn(Object& object, const TypeInfo& type);
    const Scope& TemplateScope(const Template& source, const Object* outerParent,
                               std::string outerName, const Scope* outer);
    Object* BuildTemplateRoot(const Template& source, Transform* parent, const Scope& inner,
                              int depth);
    // `parent` is the object's parent within the scope's file, null at its top level.
    void Register(const Object* parent, const std::string& name, Object& object,
                  const Scope& scope);
    Scope& NewScope(std::string file);
    const PathStep& Step(const PathStep* parent, std::string name);

    Runtime& m_runtime;
    Scene& m_scene;
    Transform* m_topParent = nullptr;
    ReadContext m_context;
    std::vector<std::unique_ptr<PathSpace>> m_spaces;
    std::vector<std::unique_ptr<Scope>> m_scopes;
    std::deque<PathStep> m_steps;  // stable, as locations and deferred reads point at them
    int m_nesting = 0;             // ancestors of the object being built
    std::vector<Ref<Object>> m_roots;
};

}  // namespace engine
