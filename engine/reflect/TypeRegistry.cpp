/*
 * Stores the reflected types and uses them to read, write and call objects known only as `void*`.
 * Types enter through Add, which owns them and indexes them by name and by C++ type; lookups
 * return pointers into that storage. ReadFields has two walks, over the JSON keys when strict and
 * over the declared fields when lenient. Both forms of Call find the exact instance first and then
 * share Invoke, which checks the argument and runs the method.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& method : methods) {
        if (method->name == methodName) return method.get();
    }
    return nullptr;
}

// When two names share a value, the one declared first is returned.
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [name, entry] : values) {
        if (entry == value) return &name;
    }
    return nullptr;
}

// Gives a pointer because any number, zero and negatives included, can be a real value; null means
// there is no such name.
const int64_t* EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [name, entry] : values) {
        if (name == valueName) return &entry;
    }
    return nullptr;
}

TypeRegistry::TypeRegistry() {
    // The empty name holds slot 3, which keeps "Water" at 4 and "UI" at 5.
    SetLayerNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"});
}

TypeRegistry::~TypeRegistry() = default;

// A type without a name is still stored and can be found by its C++ type. One whose name is taken
// is destroyed on return, and the caller gets the earlier entry, which may describe another C++
// type.
const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    if (type->name.empty()) {
        Log::Error(
            "TypeRegistry: a type registered without a Name(); it cannot be used in content");
    } else if (auto known = m_byName.find(type->name); known != m_byName.end()) {
        Log::Error("TypeRegistry: type name '{}' is registered twice; the first one stays",
                   type->name);
        return *known->second;
    }
    // The TypeInfo lives on the heap, so this reference outlasts both the move and any later
    // growth of m_types.
    const TypeInfo& added = *type;
    m_types.push_back(std::move(type));
    if (!added.name.empty()) m_byName.emplace(added.name, &added);
    m_byType.emplace(added.cppType, &added);
    return added;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto found = m_enums.find(type);
    return found == m_enums.end() ? nullptr : &found->second;
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
    auto found = m_byName.find(std::string(name));
    return found == m_byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
    auto found = m_byType.find(type);
    return found == m_byType.end() ? nullptr : found->second;
}

void TypeRegistry::SetLayerNames(std::vector<std::string> names) {
    // Indices run from 0 to 31, so a 33rd name and those after it are dropped. A shorter list is
    // not padded.
    names.resize(std::min<size_t>(names.size(), 32));
    m_layerNames = std::move(names);
}

int TypeRegistry::LayerIndex(std::string_view name) const {
    // Without this check an empty name would match the first unnamed slot, such as 3 in the
    // defaults.
    if (name.empty()) return -1;
    auto found = std::find(m_layerNames.begin(), m_layerNames.end(), name);
    return found == m_layerNames.end() ? -1 : int(found - m_layerNames.begin());
}

bool TypeRegistry::ReadFields(const TypeInfo& type, void* instance, const nlohmann::json& value,
                              ReadContext& context, std::initializer_list<std::string_view> skip) {
    if (!value.is_object())
        return context.Fail("expected an object with the fields of {}, {}", type.name,
                            codec::Got(value));
    if (context.lenient()) return ReadKnownFields(type, instance, value, context);
    // Walking the keys is what reveals unknown ones. nlohmann::json keeps them sorted, so fields
    // are set in key order, not declaration order, and those set before a failure keep their new
    // values.
    for (const auto& [key, entry] : value.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        // Opened before the lookup so that the error for an unknown field names it. At the top
        // level the path is "wheel"; a nested key adds a dot, as in "wheel.size".
        FieldScope scope(context, context.fieldPath.empty() ? key : "." + key);
        const FieldInfo* field = type.FindField(key);
        if (!field) return context.Fail("unknown field '{}' on '{}'", key, type.name);
        if (!field->read(instance, entry, context)) return false;
    }
    return true;
}

// Lenient reading walks the fields rather than the keys: unknown keys go unseen.
bool TypeRegistry::ReadKnownFields(const TypeInfo& type, void* instance,
                                   const nlohmann::json& value, ReadContext& context) {
    for (const FieldInfo& field : type.fields) {
        const nlohmann::json* entry = codec::FindKey(value, field.name, context.policy);
        if (!entry) continue;
        // The path shows the declared name, even when the JSON key differs in letter case.
        FieldScope scope(context, context.fieldPath.empty() ? field.name : "." + field.name);
        if (!field.read(instance, *entry, context)) return false;
    }
    return true;
}

nlohmann::ordered_json TypeRegistry::WriteFields(const TypeInfo& type, const void* instance) const {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order, which is what puts the output in declaration order.
    for (const FieldInfo& field : type.fields) fields[field.name] = field.write(instance, *this);
    return fields;
}

bool TypeRegistry::Call(Component& component, std::string_view method,
                        const Value& argument) const {
    // Looks up the exact dynamic type: an unregistered subclass is not found even when its base
    // class is registered.
    const TypeInfo* type = TypeOf(component);
    if (!type) {
        Log::Error("Call {} on '{}': the component's type is not registered", method,
                   component.path());
        return false;
    }
    return Invoke(*type, type->fromComponent(component), method, argument, component.path());
}

bool TypeRegistry::Call(Object& object, std::string_view typeName, std::string_view method,
                        const Value& argument) const {
    const TypeInfo* type = FindByName(typeName);
    // Null in three cases that share one error line: the type name is unknown, the type cannot be
    // a call target, or the object has no such component.
    void* instance = type && type->fromObject ? type->fromObject(object) : nullptr;
    if (!instance) {
        Log::Error("Call {}.{} on '{}': no such component on the object", typeName, method,
                   object.path());
        return false;
    }
    return Invoke(*type, instance, method, argument, object.path());
}

bool TypeRegistry::Invoke(const TypeInfo& type, void* instance, std::string_view methodName,
                          const Value& argument, const std::string& where) const {
    const MethodInfo* method = type.FindMethod(methodName);
    if (!method) {
        Log::Error("Call on '{}': no method '{}' on '{}'", where, methodName, type.name);
        return false;
    }
    // A method without a parameter gets an empty Value, so `converted` is set even if the caller
    // passed something. The second half of the check below catches that: passing 3 to such a
    // method is refused, not ignored.
    std::optional<Value> converted = method->parameter == ValueKind::None
                                         ? std::optional<Value>(Value())
                                         : argument.ConvertTo(method->parameter);
    if (!converted ||
        (method->parameter == ValueKind::None && argument.kind() != ValueKind::None)) {
        Log::Error("Call {}.{} on '{}': takes {} argument, got {}", type.name, methodName, where,
                   ValueKindName(method->parameter), ValueKindName(argument.kind()));
        return false;
    }
    // A std::exception from the method ends here as a log line and false; whatever the method
    // changed before throwing stays changed.
    try {
        method->invoke(instance, *converted);
    } catch (const std::exception& error) {
        Log::Error("Call {}.{} on '{}' failed: {}", type.name, methodName, where, error.what());
        return false;
    }
    return true;
}

}  // namespace engine
