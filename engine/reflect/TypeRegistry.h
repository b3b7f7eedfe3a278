#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Asset.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Names of an enumeration's values, in declaration order.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(std::string_view valueName) const;
};

// The runtime's table of reflected types: components, records and settings assets by name and
// by C++ type, enumeration names, and the project's layer names. Filled by each library's
// RegisterTypes(TypeRegistry&) before any content loads; read by the scene, template and
// resource loaders.
class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T through its `static void Reflect(TypeBuilder<T>&)`. A component type becomes
    // creatable from scene files, an Asset type loadable as a settings asset, any other type a
    // record usable as a field. Registering a name twice is an error; the first one stays.
    template <typename T>
    const TypeInfo& Register() {
        return Register<T>(&T::Reflect);
    }
    // The same with the reflection given here, for types that cannot hold it.
    template <typename T>
    const TypeInfo& Register(void (*reflect)(TypeBuilder<T>&));

    // An enumeration declared with ENGINE_ENUM, under its own name: read by value name or by
    // number and written by name.
    template <DeclaredEnum E>
    void RegisterEnum() {
        EnumInfo info{std::string(kEnumTable<E>.name), {}};
        for (const EnumEntry& entry : kEnumTable<E>.entries)
            info.values.emplace_back(std::string(entry.name), entry.value);
        m_enums[typeid(E)] = std::move(info);
    }
    const EnumInfo* FindEnum(std::type_index type) const;

    const TypeInfo* FindByName(std::string_view name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return m_types; }
    const TypeInfo* FindByType(std::type_index type) const;
    template <typename T>
    const TypeInfo* Find() const {
        return FindByType(typeid(T));
    }
    // The registered type of a component's dynamic type; null for unregistered ones.
    const TypeInfo* TypeOf(const Component& component) const {
        return FindByType(typeid(component));
    }

    // Layer names by index (0…31), as the project file gives them. Starts with the defaults
    // "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5).
    void SetLayerNames(std::vector<std::string> names);
    const std::vector<std::string>& layerNames() const { return m_layerNames; }
    // -1 when no layer has that name.
    int LayerIndex(std::string_view name) const;

    // Sets the fields of `instance` (of type `type`) from a JSON object, keys matched as the
    // context's policy says; keys in `skip` are left to the caller. Reference resolutions go to
    // the context's queue.
    bool ReadFields(const TypeInfo& type, void* instance, const nlohmann::json& value,
                    ReadContext& context, std::initializer_list<std::string_view> skip = {});
    // The fields in declaration order.
    nlohmann::ordered_json WriteFields(const TypeInfo& type, const void* instance) const;

    // A registered record (or asset) from a standalone JSON object, as settings assets (strict)
    // and backend answers (lenient) are read; the context names the source in error lines.
    // False with `context.error()` set on failure; the record may then be partly read.
    template <typename T>
    bool ReadRecord(const nlohmann::json& value, T& record, ReadContext& context) {
        const TypeInfo* type = Find<T>();
        if (!type) return context.Fail("type is not registered");
        if (!ReadFields(*type, &record, value, context, {"type"})) return false;
        return context.RunDeferred();
    }
    template <typename T>
    nlohmann::ordered_json WriteRecord(const T& record) const {
        const TypeInfo* type = Find<T>();
        return type ? WriteFields(*type, &record) : nlohmann::ordered_json();
    }

    // Calls a bound method by name; a missing method or a wrong argument type logs an error and
    // returns false. An exception from the method is logged too.
    bool Call(Component& component, std::string_view method, const Value& argument = {}) const;
    bool Call(Object& object, std::string_view type, std::string_view method,
              const Value& argument = {}) const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> type);
    bool ReadKnownFields(const TypeInfo& type, void* instance, const nlohmann::json& value,
                         ReadContext& context);
    bool Invoke(const TypeInfo& type, void* instance, std::string_view method,
                const Value& argument, const std::string& where) const;

    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::unordered_map<std::string, const TypeInfo*> m_byName;
    std::unordered_map<std::type_index, const TypeInfo*> m_byType;
    std::unordered_map<std::type_index, EnumInfo> m_enums;
    std::vector<std::string> m_layerNames;
};

}  // namespace engine

#include "engine/reflect/TypeBuilder.h"

namespace engine {

template <typename T>
const TypeInfo& TypeRegistry::Register(void (*reflect)(TypeBuilder<T>&)) {
    auto type = std::make_unique<TypeInfo>();
    type->cppType = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        type->isComponent = true;
        type->addComponent = [](Object& object) -> Component& { return object.AddComponent<T>(); };
        type->fromComponent = [](Component& component) -> void* {
            return dynamic_cast<T*>(&component);
        };
        type->fromObject = [](Object& object) -> void* { return object.GetComponent<T>(); };
    } else if constexpr (std::is_same_v<T, Object>) {
        type->fromObject = [](Object& object) -> void* { return &object; };
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
        type->isAsset = true;
        type->createAsset = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
        type->fromAsset = [](Asset& asset) -> void* { return dynamic_cast<T*>(&asset); };
    }
    TypeBuilder<T> builder(*this, *type);
    reflect(builder);
    return Add(std::move(type));
}

}  // namespace engine
