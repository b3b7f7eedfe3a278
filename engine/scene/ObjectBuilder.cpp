#include "engine/scene/ObjectBuilder.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

using nlohmann::json;

// Templates may hold templates; a chain this deep is a template that includes itself.
constexpr int kMaxTemplateDepth = 16;

constexpr std::string_view kObjectKeys[] = {"name",       "template", "tag",      "layer",
                                            "active",     "position", "rotation", "scale",
                                            "components", "children"};

// The string at `key`, or `fallback` when it is absent or not a string.
std::string StringOr(const json& object, const char* key, std::string fallback) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Saves where the context is and restores it on leaving, so nested builds report their own
// file and object while the enclosing ones keep theirs.
class LocationScope {
public:
    explicit LocationScope(ReadContext& context)
        : m_context(context),
          m_file(context.file),
          m_objectPath(context.objectPath),
          m_fieldPath(context.fieldPath),
          m_space(context.space) {}
    ~LocationScope() {
        m_context.file = m_file;
        m_context.objectPath = m_objectPath;
        m_context.fieldPath = m_fieldPath;
        m_context.space = m_space;
    }

private:
    ReadContext& m_context;
    std::string m_file, m_objectPath, m_fieldPath;
    const PathSpace* m_space;
};

}  // namespace

ObjectBuilder::ObjectBuilder(Runtime& runtime, Scene& scene, std::string file)
    : m_runtime(runtime), m_scene(scene), m_context(runtime.types(), &runtime.resources(), file) {
    Scope& base = NewScope(std::move(file));
    m_context.space = base.space;
}

ObjectBuilder::~ObjectBuilder() = default;

ObjectBuilder::Scope& ObjectBuilder::NewScope(std::string file) {
    m_spaces.push_back(std::make_unique<PathSpace>());
    m_scopes.push_back(
        std::make_unique<Scope>(Scope{.space = m_spaces.back().get(), .file = std::move(file)}));
    return *m_scopes.back();
}

std::vector<Object*> ObjectBuilder::roots() const {
    std::vector<Object*> built;
    for (const Ref<Object>& root : m_roots) {
        if (Object* object = root.get()) built.push_back(object);
    }
    return built;
}

bool ObjectBuilder::BuildList(const json& objects, Transform* parent) {
    m_topParent = parent;
    if (!objects.is_array()) return m_context.Fail("expected a list of objects");
    std::string parentPath;
    for (const json& authored : objects) {
        if (!BuildObject(authored, parent, parentPath, *m_scopes.front(), 0)) return false;
    }
    return true;
}

Object* ObjectBuilder::BuildTemplate(const Template& source, Transform* parent) {
    m_topParent = parent;
    return BuildTemplateRoot(source, parent, "", nullptr, 0);
}

bool ObjectBuilder::Finish() {
    return m_context.RunDeferred();
}

void ObjectBuilder::Abandon() {
    // Deactivated first, so closing the caller's AwakeBatch wakes nothing of them.
    for (const Ref<Object>& root : m_roots) {
        if (Object* object = root.get()) {
            object->SetActive(false);
            m_runtime.Destroy(*object);
        }
    }
    m_roots.clear();
}

void ObjectBuilder::Register(const std::string& path, Object& object, const Scope& scope) {
    scope.space->Add(path, object);
    if (!scope.outer || path.compare(0, scope.innerRoot.size(), scope.innerRoot) != 0) return;
    Register(scope.outerRoot + path.substr(scope.innerRoot.size()), object, *scope.outer);
}

Object* ObjectBuilder::BuildObject(const json& authored, Transform* parent,
                                   const std::string& parentPath, const Scope& scope, int depth) {
    LocationScope location(m_context);
    m_context.fieldPath.clear();
    m_context.objectPath = parentPath.empty() ? "(root)" : parentPath;
    if (!authored.is_object()) return m_context.Fail("expected an object {\"name\": …}"), nullptr;
    auto name = authored.find("name");
    if (name != authored.end() && !name->is_string()) {
        FieldScope field(m_context, "name");
        return m_context.Fail("expected a string"), nullptr;
    }
    if (name != authored.end())
        m_context.objectPath = JoinPath(parentPath, name->get<std::string>());
    for (const auto& [key, value] : authored.items()) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) ==
            std::end(kObjectKeys)) {
            FieldScope field(m_context, key);
            return m_context.Fail("unknown key '{}' on an object", key), nullptr;
        }
    }
    if (authored.contains("template"))
        return BuildInstance(authored, parent, parentPath, scope, depth);
    if (name == authored.end() || name->get<std::string>().empty())
        return m_context.Fail("an object needs a \"name\""), nullptr;

    std::string path = JoinPath(parentPath, name->get<std::string>());
    m_context.objectPath = path;
    Object& object = m_runtime.CreateObject(name->get<std::string>(), &m_scene);
    if (parent) object.transform().SetParent(parent, false);
    if (parent == m_topParent) m_roots.push_back(Ref<Object>(object));
    Register(path, object, scope);
    if (!ApplyObjectFields(object, authored, path, scope, depth, false)) return nullptr;
    return &object;
}

Object* ObjectBuilder::BuildInstance(const json& authored, Transform* parent,
                                     const std::string& parentPath, const Scope& scope, int depth) {
    const Template* source = nullptr;
    m_context.objectPath = JoinPath(parentPath, StringOr(authored, "name", "(template)"));
    {
        FieldScope field(m_context, "template");
        const json& templatePath = authored["template"];
        if (!templatePath.is_string()) return m_context.Fail("expected a resource path"), nullptr;
        if (depth >= kMaxTemplateDepth)
            return m_context.Fail("templates nest too deep (does one include itself?)"), nullptr;
        source = m_runtime.resources().Load<Template>(templatePath.get<std::string>());
        if (!source)
            return m_context.Fail("no template '{}'", templatePath.get<std::string>()), nullptr;
    }
    std::string name = StringOr(authored, "name", StringOr(source->root(), "name", source->name()));
    std::string path = JoinPath(parentPath, name);
    Object* root = BuildTemplateRoot(*source, parent, path, &scope, depth + 1);
    if (!root) return nullptr;
    m_context.objectPath = path;
    if (!ApplyObjectFields(*root, authored, path, scope, depth, true)) return nullptr;
    return root;
}

Object* ObjectBuilder::BuildTemplateRoot(const Template& source, Transform* parent,
                                         const std::string& outerPath, const Scope* outer,
                                         int depth) {
    LocationScope location(m_context);
    Scope& inner = NewScope(source.file());
    inner.outer = outer;
    inner.outerRoot = outerPath;
    inner.innerRoot = StringOr(source.root(), "name", "");
    m_context.file = source.file();
    m_context.space = inner.space;
    return BuildObject(source.root(), parent, "", inner, depth);
}

bool ObjectBuilder::ApplyObjectFields(Object& object, const json& authored, const std::string& path,
                                      const Scope& scope, int depth, bool isInstance) {
    auto read = [&](const char* key, auto apply) {
        auto found = authored.find(key);
        if (found == authored.end()) return true;
        m_context.objectPath = path;
        FieldScope field(m_context, key);
        return apply(*found);
    };
    auto readVec3 = [&](const json& value, glm::vec3& out) {
        return codec::ReadValue(value, out, m_context);
    };

    bool ok = read("name", [&](const json& value) {
        if (isInstance) object.SetName(value.get<std::string>());
        return true;
    });
    ok = ok && read("tag", [&](const json& value) {
             if (!value.is_string()) return m_context.Fail("expected a string");
             object.SetTag(value.get<std::string>());
             return true;
         });
    ok = ok && read("layer", [&](const json& value) {
             int layer = -1;
             if (value.is_number_integer())
                 layer = value.get<int>();
             else if (value.is_string())
                 layer = m_runtime.types().LayerIndex(value.get<std::string>());
             else
                 return m_context.Fail("expected a layer number 0…31 or a layer name");
             if (layer < 0 || layer > 31) return m_context.Fail("no layer {}", value.dump());
             object.SetLayer(layer);
             return true;
         });
    ok = ok && read("position", [&](const json& value) {
             glm::vec3 position;
             if (!readVec3(value, position)) return false;
             object.transform().SetLocalPosition(position);
             return true;
         });
    ok = ok && read("rotation", [&](const json& value) {
             glm::quat rotation;
             if (!codec::ReadValue(value, rotation, m_context)) return false;
             object.transform().SetLocalRotation(rotation);
             return true;
         });
    ok = ok && read("scale", [&](const json& value) {
             glm::vec3 scale;
             if (!readVec3(value, scale)) return false;
             object.transform().SetLocalScale(scale);
             return true;
         });
    ok = ok && read("components",
                    [&](const json& value) { return ApplyComponents(object, value, isInstance); });
    ok = ok && read("children", [&](const json& value) {
             if (!value.is_array()) return m_context.Fail("expected a list of objects");
             for (const json& child : value) {
                 if (!BuildObject(child, &object.transform(), path, scope, depth)) return false;
             }
             return true;
         });
    ok = ok && read("active", [&](const json& value) {
             if (!value.is_boolean()) return m_context.Fail("expected true or false");
             object.SetActive(value.get<bool>());
             return true;
         });
    return ok;
}

bool ObjectBuilder::ApplyComponents(Object& object, const json& components, bool overrideExisting) {
    if (!components.is_array()) return m_context.Fail("expected a list of components");
    std::string listPath = m_context.fieldPath;
    for (size_t i = 0; i < components.size(); ++i) {
        const json& authored = components[i];
        const TypeInfo* type = nullptr;
        {
            FieldScope entry(m_context, fmt::format("[{}]", i));
            if (!authored.is_object() || !authored.contains("type") ||
                !authored["type"].is_string())
                return m_context.Fail("expected {\"type\": \"ComponentType\", …fields}");
            FieldScope typeField(m_context, ".type");
            type = m_runtime.types().FindByName(authored["type"].get<std::string>());
            if (!type || !type->isComponent)
                return m_context.Fail("unknown component type '{}'",
                                      authored["type"].get<std::string>());
        }
        // Field errors read "Type.field", the way a designer finds them in the file.
        m_context.fieldPath = type->name;
        Component* component = nullptr;
        if (overrideExisting) {
            for (const auto& candidate : object.components()) {
                if (type->fromComponent(*candidate)) {
                    component = candidate.get();
                    break;
                }
            }
        }
        if (!component) component = &type->addComponent(object);
        if (auto enabled = authored.find("enabled"); enabled != authored.end()) {
            FieldScope field(m_context, ".enabled");
            if (!enabled->is_boolean()) return m_context.Fail("expected true or false");
            component->SetEnabled(enabled->get<bool>());
        }
        if (!m_runtime.types().ReadFields(*type, type->fromComponent(*component), authored,
                                          m_context, {"type", "enabled"}))
            return false;
        m_context.fieldPath = listPath;
    }
    return true;
}

}  // namespace engine
