/*
 * Turns authored JSON into live objects of a scene, either from a list or from a template.
 * BuildObject checks an entry and creates the object, or passes it to BuildInstance, which builds
 * the template's root first and then lays the instance's own fields and overrides over it. Both
 * recurse through the "children" lists. All steps share m_context, which holds the file, object
 * and field being read, so each step must leave it as it found it. Failures are reported there and
 * come back as false or null; what was built by then stays in the scene until Abandon, while
 * Finish runs the deferred work after the last build.
 */
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectKeys.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

using nlohmann::json;

// Templates may hold templates; a chain this deep is a template that includes itself.
constexpr int kMaxTemplateDepth = 16;
// Objects inside objects (children, template instances), far beyond any authored level; the
// limit keeps a hostile file from exhausting the stack.
constexpr int kMaxNesting = 256;

// The string at `key`, or `fallback` when it is absent or not a string.
std::string StringOr(const json& object, const char* key, std::string fallback) {
    auto found = object.find(key);
    // find gives end() on a JSON value that is not an object, so a malformed template root also
    // yields the fallback and is reported later by BuildObject.
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// Counts one more level of objects built inside each other while in scope.
class Nesting {
public:
    // The pre-increment returns the counter itself, so the reference binds to it and the
    // destructor lowers the same counter, on early returns too.
    explicit Nesting(int& level) : m_level(++level) {}
    ~Nesting() { --m_level; }
    // A copy would lower the counter twice.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& m_level;
};

// Saves where the context is and restores it on leaving, so nested builds report their own
// file and object while the enclosing ones keep theirs.
class LocationScope {
public:
    explicit LocationScope(ReadContext& context)
        : m_context(context),
          m_file(context.file),
          m_objectPath(context.objectPath),
          m_fieldPath(context.fieldPath),
          m_objectStep(context.objectStep),
          m_space(context.space) {}
    ~LocationScope() {
        m_context.file = m_file;
        m_context.objectPath = m_objectPath;
        m_context.fieldPath = m_fieldPath;
        m_context.objectStep = m_objectStep;
        m_context.space = m_space;
    }

private:
    ReadContext& m_context;
    std::string m_file, m_objectPath, m_fieldPath;
    const PathStep* m_objectStep;
    const PathSpace* m_space;
};

}  // namespace

// `file` is moved only in the body, after m_context has been given it. The scope made here stays
// at the front of m_scopes, where BuildList looks for it.
ObjectBuilder::ObjectBuilder(Runtime& runtime, Scene& scene, std::string file)
    : m_runtime(runtime), m_scene(scene), m_context(runtime.types(), &runtime.resources(), file) {
    Scope& base = NewScope(std::move(file));
    m_context.space = base.space;
}

ObjectBuilder::~ObjectBuilder() = default;

// Scopes and spaces are held by pointer because nested builds add more while references to earlier
// ones are in use; growing the lists must not move them.
ObjectBuilder::Scope& ObjectBuilder::NewScope(std::string file) {
    m_spaces.push_back(std::make_unique<PathSpace>());
    m_scopes.push_back(
        std::make_unique<Scope>(Scope{.space = m_spaces.back().get(), .file = std::move(file)}));
    return *m_scopes.back();
}

// Steps point to their parents and callers keep the returned reference across nested builds, so
// m_steps must not move its elements when it grows.
const PathStep& ObjectBuilder::Step(const PathStep* parent, std::string name) {
    return m_steps.emplace_back(PathStep{parent, std::move(name)});
}

// Keeps build order and skips roots that no longer exist, so the result can be shorter than
// m_roots.
std::vector<Object*> ObjectBuilder::roots() const {
    std::vector<Object*> built;
    for (const Ref<Object>& root : m_roots) {
        if (Object* object = root.get()) built.push_back(object);
    }
    return built;
}

bool ObjectBuilder::BuildList(const json& objects, Transform* parent) {
    // Set before any building, since BuildObject recognises a root by comparing its parent with
    // this one.
    m_topParent = parent;
    if (!objects.is_array()) return m_context.Fail("expected a list of objects");
    for (const json& authored : objects) {
        // Stops at the first bad entry; the objects before it remain and are still in m_roots.
        if (!BuildObject(authored, parent, nullptr, *m_scopes.front(), 0)) return false;
    }
    return true;
}

Object* ObjectBuilder::BuildTemplate(const Template& source, Transform* parent) {
    m_topParent = parent;
    // With no outer scope, paths begin at the template's own root and the empty name is not used.
    return BuildTemplateRoot(source, parent, TemplateScope(source, nullptr, "", nullptr), 0);
}

bool ObjectBuilder::Finish() {
    // Call after the last build, since further reads could defer more work.
    return m_context.RunDeferred();
}

void ObjectBuilder::Abandon() {
    // Deactivated first, so closing the caller's AwakeBatch wakes nothing of them.
    for (const Ref<Object>& root : m_roots) {
        // A root may already have been destroyed elsewhere.
        if (Object* object = root.get()) {
            object->SetActive(false);
            m_runtime.Destroy(*object);
        }
    }
    // Makes a second call do nothing and leaves roots() empty.
    m_roots.clear();
}

// Makes an object findable in its own file's paths and in those of every file that includes it.
// Say House holds an instance named Door of a template with root Frame and child Knob: the root is
// added inside as Frame and outside as Door below House. Knob keeps its parent in both, giving
// Frame/Knob inside and House/Door/Knob outside.
void ObjectBuilder::Register(const Object* parent, const std::string& name, Object& object,
                             const Scope& scope) {
    scope.space->Add(parent, name, object);
    if (!scope.outer) return;
    // Only the template's root has no parent here, so only it takes the instance's name and parent
    // in the outer scope.
    if (parent)
        Register(parent, name, object, *scope.outer);
    else
        Register(scope.outerParent, scope.outerName, object, *scope.outer);
}

// Checks the keys and the name before creating anything, so an entry refused for those leaves no
// object behind. `parent` is the transform to attach to, while `parentStep` is null at the top of
// a file or template even when `parent` is set.
Object* ObjectBuilder::BuildObject(const json& authored, Transform* parent,
                                   const PathStep* parentStep, const Scope& scope, int depth) {
    LocationScope location(m_context);
    // Drops the enclosing object's field path, such as "children", so errors are told relative to
    // this object.
    m_context.fieldPath.clear();
    m_context.objectStep = parentStep;
    m_context.objectPath = parentStep ? "" : "(root)";
    // The outermost object is at level 0, so 256 levels build and the next one fails.
    if (m_nesting >= kMaxNesting)
        return m_context.Fail("objects nest deeper than {} levels", kMaxNesting), nullptr;
    // The comma reports the error first and then makes the result null.
    if (!authored.is_object()) return m_context.Fail("expected an object {\"name\": …}"), nullptr;
    auto name = authored.find("name");
    // Checked before the get below, which throws on any other type.
    if (name != authored.end() && !name->is_string()) {
        FieldScope field(m_context, "name");
        return m_context.Fail("expected a string"), nullptr;
    }
    // Set this early so that errors about the remaining keys already carry the object's name.
    if (name != authored.end()) m_context.objectStep = &Step(parentStep, name->get<std::string>());
    for (const auto& [key, value] : authored.items()) {
        if (!IsOneOf(kObjectKeys, key)) {
            FieldScope field(m_context, key);
            return m_context.Fail("unknown key '{}' on an object", key), nullptr;
        }
    }
    // Comes before the next two checks because an instance may have "overrides" and may lack a
    // "name".
    if (authored.contains("template"))
        return BuildInstance(authored, parent, parentStep, scope, depth);
    if (authored.contains("overrides")) {
        FieldScope field(m_context, "overrides");
        return m_context.Fail("overrides apply only to a template instance"), nullptr;
    }
    if (name == authored.end() || name->get<std::string>().empty())
        return m_context.Fail("an object needs a \"name\""), nullptr;

    // Not null: the name was found, so its step was set above.
    const PathStep& step = *m_context.objectStep;
    Object& object = m_runtime.CreateObject(step.name, &m_scene);
    if (parent) object.transform().SetParent(parent, false);
    // Recorded before the fields are applied, so Abandon also reaches an object whose fields fail
    // to read.
    if (parent == m_topParent) m_roots.push_back(Ref<Object>(object));
    // A non-null `parentStep` comes only with a child, so `parent` is set whenever it is used
    // here.
    Register(parentStep ? &parent->object() : nullptr, step.name, object, scope);
    if (!ApplyObjectFields(object, authored, step, scope, depth, false)) return nullptr;
    return &object;
}

// Works from the inside out: the template's root is built complete, then the instance's fields
// change it, then the overrides change objects below it.
Object* ObjectBuilder::BuildInstance(const json& authored, Transform* parent,
                                     const PathStep* parentStep, const Scope& scope, int depth) {
    const Template* source = nullptr;
    // A provisional step, so errors about the template itself have a name before the real one is
    // known.
    m_context.objectStep = &Step(parentStep, StringOr(authored, "name", "(template)"));
    {
        FieldScope field(m_context, "template");
        // BuildObject has checked that the key exists, which operator[] on a const object
        // requires.
        const json& templatePath = authored["template"];
        if (!templatePath.is_string()) return m_context.Fail("expected a resource path"), nullptr;
        // Depths 0 to 15 pass, so a template that includes itself ends here with an error instead
        // of recursing without end.
        if (depth >= kMaxTemplateDepth)
            return m_context.Fail("templates nest too deep (does one include itself?)"), nullptr;
        source = m_runtime.resources().Load<Template>(templatePath.get<std::string>());
        if (!source)
            return m_context.Fail("no template '{}'", templatePath.get<std::string>()), nullptr;
    }
    // Kept apart from the instance's name because override paths are looked up under the name the
    // root has in its own file.
    std::string rootName = StringOr(source->root(), "name", "");
    // The instance's name wins, then the template root's, then the template's: with no authored
    // name and a root called Crate, the step is Crate.
    const PathStep& step =
        Step(parentStep, StringOr(authored, "name", rootName.empty() ? source->name() : rootName));
    const Object* outerParent = parentStep ? &parent->object() : nullptr;
    const Scope& inner = TemplateScope(*source, outerParent, step.name, &scope);
    // The only place where the template depth grows; ordinary children keep the depth of their
    // parent.
    Object* root = BuildTemplateRoot(*source, parent, inner, depth + 1);
    if (!root) return nullptr;
    m_context.objectStep = &step;
    // Uses the outer scope, so children added by the instance belong to the including file's paths
    // and its overrides cannot reach them.
    if (!ApplyObjectFields(*root, authored, step, scope, depth, true)) return nullptr;
    if (auto overrides = authored.find("overrides"); overrides != authored.end()) {
        FieldScope field(m_context, "overrides");
        if (!ApplyOverrides(*overrides, inner, rootName)) return nullptr;
    }
    return root;
}

// `outerParent` and `outerName` matter only when `outer` is set, as Register stops before reading
// them otherwise.
const ObjectBuilder::Scope& ObjectBuilder::TemplateScope(const Template& source,
                                                         const Object* outerParent,
                                                         std::string outerName,
                                                         const Scope* outer) {
    Scope& inner = NewScope(source.file());
    inner.outer = outer;
    inner.outerParent = outerParent;
    inner.outerName = std::move(outerName);
    return inner;
}

// While the template is read, errors name its file and paths resolve in its own space. The null
// parent step starts a fresh path, and the caller's location comes back on return.
Object* ObjectBuilder::BuildTemplateRoot(const Template& source, Transform* parent,
                                         const Scope& inner, int depth) {
    LocationScope location(m_context);
    m_context.file = source.file();
    m_context.space = inner.space;
    return BuildObject(source.root(), parent, nullptr, inner, depth);
}

bool ObjectBuilder::ApplyOverrides(const json& overrides, const Scope& inner,
                                   const std::string& rootName) {
    if (!overrides.is_object()) return m_context.Fail("expected {\"Child/Path\": {…changes}, …}");
    for (const auto& [childPath, changes] : overrides.items()) {
        FieldScope field(m_context, "." + childPath);
        // With root Robot, the key "Arm/Hand" is looked up as "Robot/Arm/Hand". An empty key is
        // refused, since changes to the root belong on the instance itself.
        Object* target =
            childPath.empty()
                ? nullptr
                : inner.space->Find(rootName.empty() ? childPath : rootName + "/" + childPath);
        if (!target) return m_context.Fail("the template has no object '{}'", childPath);
        if (!changes.is_object()) return m_context.Fail("expected an object of changes");
        if (!ApplyOverride(*target, changes)) return false;
    }
    return true;
}

bool ObjectBuilder::ApplyOverride(Object& target, const json& changes) {
    for (const auto& [key, fields] : changes.items()) {
        // Left for ApplySettings and ApplyActive below; any other key has to be a component type.
        if (IsOneOf(kOverrideKeys, key)) continue;
        FieldScope field(m_context, "." + key);
        const TypeInfo* type = m_runtime.types().FindByName(key);
        if (!type || !type->isComponent)
            return m_context.Fail(
                "unknown key '{}' (expected tag, layer, active, position, rotation, scale or a "
                "component type)",
                key);
        // An override changes a component the object already has and does not add one.
        Component* component = FindOwn(target, *type);
        if (!component) return m_context.Fail("the template's object has no {} component", key);
        if (!ApplyComponentFields(*type, *component, fields, {"enabled"})) return false;
    }
    // Activity comes last, when all other changes are in place.
    return ApplySettings(target, changes) && ApplyActive(target, changes);
}

// Shared by new objects and instances. For an instance the object already carries the template's
// values, so a key that is absent keeps them.
bool ObjectBuilder::ApplyObjectFields(Object& object, const json& authored, const PathStep& step,
                                      const Scope& scope, int depth, bool isInstance) {
    // A plain object was created with its name, whereas an instance's root still has the one from
    // the template.
    if (isInstance && authored.contains("name"))
        object.SetName(authored["name"].get<std::string>());
    bool ok = ApplySettings(object, authored);
    if (auto components = authored.find("components"); ok && components != authored.end()) {
        m_context.objectStep = &step;
        FieldScope field(m_context, "components");
        ok = ApplyComponents(object, *components, isInstance);
    }
    if (auto children = authored.find("children"); ok && children != authored.end()) {
        m_context.objectStep = &step;
        FieldScope field(m_context, "children");
        if (!children->is_array()) return m_context.Fail("expected a list of objects");
        // Raised once for the whole list, as siblings share a level.
        Nesting nesting(m_nesting);
        for (const json& child : *children) {
            if (!BuildObject(child, &object.transform(), &step, scope, depth)) return false;
        }
    }
    // Activity waits until components and children are attached, and is skipped after a failure.
    m_context.objectStep = &step;
    return ok && ApplyActive(object, authored);
}

// Reads `key` of `authored` when present, with the key appended to the current field path.
template <typename Apply>
bool ObjectBuilder::ReadSetting(const json& authored, const char* key, Apply apply) {
    auto found = authored.find(key);
    if (found == authored.end()) return true;
    // Directly on an object the path is just "tag"; inside an override it continues the current
    // one, as in "overrides.Arm.tag".
    if (m_context.fieldPath.empty()) {
        FieldScope field(m_context, key);
        return apply(*found);
    }
    FieldScope field(m_context, fmt::format(".{}", key));
    return apply(*found);
}

// Settings are applied one by one, and after a failure the rest are skipped while the earlier ones
// stay applied.
bool ObjectBuilder::ApplySettings(Object& object, const json& authored) {
    bool ok = ReadSetting(authored, "tag", [&](const json& value) {
        if (!value.is_string()) return m_context.Fail("expected a string");
        object.SetTag(value.get<std::string>());
        return true;
    });
    ok = ok && ReadSetting(authored, "layer", [&](const json& value) {
             // Stays -1 for a number out of range. The range is tested on the JSON value, because
             // converting first could wrap a large number such as 4294967301 to 5.
             int layer = -1;
             if (value.is_number_integer())
                 layer = value >= 0 && value <= 31 ? value.get<int>() : -1;
             else if (value.is_string())
                 layer = m_runtime.types().LayerIndex(value.get<std::string>());
             else
                 return m_context.Fail("expected a layer number 0…31 or a layer name");
             // Covers the -1 from above as well as an index outside the range from the name
             // lookup.
             if (layer < 0 || layer > 31) return m_context.Fail("no layer {}", value.dump());
             object.SetLayer(layer);
             return true;
         });
    ok = ok && ReadSetting(authored, "position", [&](const json& value) {
             // Read into a local first, so a failed read leaves the transform untouched; rotation
             // and scale do the same.
             glm::vec3 position;
             if (!codec::ReadValue(value, position, m_context)) return false;
             object.transform().SetLocalPosition(position);
             return true;
         });
    ok = ok && ReadSetting(authored, "rotation", [&](const json& value) {
             glm::quat rotation;
             if (!codec::ReadValue(value, rotation, m_context)) return false;
             object.transform().SetLocalRotation(rotation);
             return true;
         });
    return ok && ReadSetting(authored, "scale", [&](const json& value) {
               glm::vec3 scale;
               if (!codec::ReadValue(value, scale, m_context)) return false;
               object.transform().SetLocalScale(scale);
               return true;
           });
}

// Kept out of ApplySettings so that callers can run it after everything else.
bool ObjectBuilder::ApplyActive(Object& object, const json& authored) {
    return ReadSetting(authored, "active", [&](const json& value) {
        if (!value.is_boolean()) return m_context.Fail("expected true or false");
        object.SetActive(value.get<bool>());
        return true;
    });
}

// Returns the first component that fromComponent accepts, so with several of one type the earliest
// in the list is changed.
Component* ObjectBuilder::FindOwn(Object& object, const TypeInfo& type) {
    for (const auto& candidate : object.components()) {
        if (type.fromComponent(*candidate)) return candidate.get();
    }
    return nullptr;
}

// Handles "enabled" itself, so callers pass it in `skip` to keep ReadFields from treating it as a
// field of the type, along with "type" where the entry has one.
bool ObjectBuilder::ApplyComponentFields(const TypeInfo& type, Component& component,
                                         const json& authored,
                                         std::initializer_list<std::string_view> skip) {
    if (auto enabled = authored.find("enabled"); enabled != authored.end()) {
        FieldScope field(m_context, ".enabled");
        if (!enabled->is_boolean()) return m_context.Fail("expected true or false");
        component.SetEnabled(enabled->get<bool>());
    }
    return m_runtime.types().ReadFields(type, type.fromComponent(component), authored, m_context,
                                        skip);
}

bool ObjectBuilder::ApplyComponents(Object& object, const json& components, bool overrideExisting) {
    if (!components.is_array()) return m_context.Fail("expected a list of components");
    // Remembered because the loop replaces the path for each entry's fields.
    std::string listPath = m_context.fieldPath;
    for (size_t i = 0; i < components.size(); ++i) {
        const json& authored = components[i];
        const TypeInfo* type = nullptr;
        {
            // Until the type is known, errors give the position, as in "components[2].type". The
            // block closes both scopes before the path is replaced below.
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
        // An instance's entry changes the component its template supplied, or adds one if there is
        // none; a plain object gets a new component for each entry.
        Component* component = overrideExisting ? FindOwn(object, *type) : nullptr;
        if (!component) component = &type->addComponent(object);
        if (!ApplyComponentFields(*type, *component, authored, {"type", "enabled"})) return false;
        // Puts the list's path back so the next entry's index is appended to it and not to the
        // type name.
        m_context.fieldPath = listPath;
    }
    return true;
}

}  // namespace engine
