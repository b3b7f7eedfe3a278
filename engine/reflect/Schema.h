#pragma once

// JSON Schema (draft 2020-12) of every field kind the codec reads, so an editor can complete and
// check content files. SchemaOf<T> follows ReadValue's dispatch: a new field kind gets a branch
// in both. Schemas of registered records and components are definitions named by TypeDefName
// and referred to with {"$ref": "#/$defs/…"}.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/reflect/Codec.h"

namespace engine {

class TypeRegistry;
struct TypeInfo;

namespace codec {

// Non-template parts, in Schema.cpp.
json BoolSchema();
json IntegerSchema(int64_t min, uint64_t max);
json NumberSchema();
json StringSchema();
json EnumSchema(const TypeRegistry& registry, std::type_index type);
json FloatsSchema(int count);
json QuatSchema();
json ColorSchema();
json ListSchema(json items);
json ReferenceSchema(bool toComponent);
json AssetPathSchema();
json EventListSchema();
json RecordSchema(const TypeRegistry& registry, std::type_index type);

template <typename T>
json SchemaOf(const TypeRegistry& registry) {
    if constexpr (std::is_same_v<T, bool>) {
        return BoolSchema();
    } else if constexpr (std::is_integral_v<T>) {
        return IntegerSchema(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberSchema();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return StringSchema();
    } else if constexpr (std::is_enum_v<T>) {
        return EnumSchema(registry, typeid(T));
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        return FloatsSchema(T::length());
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return QuatSchema();
    } else if constexpr (std::is_same_v<T, Color>) {
        return ColorSchema();
    } else if constexpr (IsOptional<T>::value) {
        return json{{"anyOf", json::array({SchemaOf<typename T::value_type>(registry),
                                           json{{"type", "null"}}})}};
    } else if constexpr (IsVector<T>::value) {
        return ListSchema(SchemaOf<typename T::value_type>(registry));
    } else if constexpr (IsRef<T>::value) {
        return ReferenceSchema(!std::is_same_v<T, Ref<Object>>);
    } else if constexpr (IsAssetRef<T>::value) {
        return AssetPathSchema();
    } else if constexpr (IsEventList<T>::value) {
        return EventListSchema();
    } else if constexpr (Reflected<T>) {
        return RecordSchema(registry, typeid(T));
    } else {
        static_assert(!sizeof(T), "this field type has no schema");
    }
}

// Definition names: "component.Camera" (an entry of a "components" list), "override.Camera" (a
// component's changes in a template instance's overrides), "asset.TSLSettings" (a settings
// file, with its "type"), "record.Reward" (the fields of a record or asset as a field's value),
// "call" (one call of an event list). TypeDefName gives a type's component or asset definition.
std::string TypeDefName(const TypeInfo& type);
// {"$ref": "#/$defs/NAME"}.
json DefRef(std::string_view name);

// Every definition above for the registered types, keyed by definition name.
json TypeDefinitions(const TypeRegistry& registry);

}  // namespace codec
}  // namespace engine
