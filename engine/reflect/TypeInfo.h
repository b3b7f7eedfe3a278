#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {

class Asset;
class Component;
class Object;
class ReadContext;
class TypeRegistry;

// One reflected field. `read` sets the field of `instance` from JSON and reports problems to the
// context (references are resolved later, once every object of the file exists); `write` gives
// the field back as JSON.
struct FieldInfo {
    std::string name;
    std::function<bool(void* instance, const nlohmann::json& value, ReadContext& context)> read;
    std::function<nlohmann::ordered_json(const void* instance, const TypeRegistry& registry)> write;
    nlohmann::json (*schema)(const TypeRegistry& registry) = nullptr;  // JSON Schema of the value
};

// A public member function that content may bind, with none or one typed argument. `invoke`
// expects an argument already converted to `parameter`.
struct MethodInfo {
    std::string name;
    ValueKind parameter = ValueKind::None;
    std::string parameterName;
    std::function<void(void* instance, const Value& argument)> invoke;
};

// Everything the registry knows of one C++ type. Instances are handled as `void*` pointing at
// the exact registered type; the hooks below produce such pointers.
struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    bool isComponent = false;
    bool isAsset = false;
    std::vector<FieldInfo> fields;
    std::vector<std::unique_ptr<MethodInfo>> methods;  // stable addresses: event lists keep them

    // Components: adds a new default-constructed one to the object.
    std::function<Component&(Object&)> addComponent;
    // The instance of this type that persistent calls on `object` target: a component's first
    // instance on the object, or the object itself for the built-in "Object" type; null if none.
    std::function<void*(Object&)> fromObject;
    // The instance behind a component when it is of this type, otherwise null.
    std::function<void*(Component&)> fromComponent;
    // Assets: a new default-constructed one, and the instance behind an asset of this type.
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::function<void*(Asset&)> fromAsset;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

}  // namespace engine
