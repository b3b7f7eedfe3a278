/*
 * Maps a C++ field type to its JSON form at compile time. ReadValue and WriteValue test the type
 * in a chain of `if constexpr` branches and hand the work to the plain functions in Codec.cpp, or
 * to the templates here for references, vectors and optionals, which call back for their inner
 * values. Object references are only parsed at first: ReadReference queues a resolver on the
 * context, and ReadContext::RunDeferred must run before the fields point at anything. A type that
 * no branch takes stops the build.
 */
#pragma once

// Reading and writing of every field kind the reflection supports. Each ReadValue reports its
// problem to the context at the current location and returns false; references are resolved
// later, once the whole file exists. Under the lenient policy a null leaves a value as it is.
// Writing gives ordered JSON (fields in declaration order) with floats at their shortest text.

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/ReadContext.h"
#include "engine/resources/AssetRef.h"

namespace engine {

class TypeRegistry;
template <typename T>
class TypeBuilder;

namespace codec {

using nlohmann::json;
using nlohmann::ordered_json;

// These traits recognise a template whatever its arguments, which std::is_same_v cannot do. The
// primary template answers false and the partial specialisation true, so
// IsVector<std::vector<int>> holds and IsVector<int> does not.
template <typename T>
struct IsOptional : std::false_type {};
template <typename U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename U>
struct IsVector<std::vector<U>> : std::true_type {};
template <typename T>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<Ref<U>> : std::true_type {};
template <typename T>
struct IsAssetRef : std::false_type {};
template <typename U>
struct IsAssetRef<AssetRef<U>> : std::true_type {};
template <typename T>
struct IsEventList : std::false_type {};
template <typename... Args>
struct IsEventList<BasicEventList<Args...>> : std::true_type {};

// Holds for a type with a static Reflect that accepts its TypeBuilder. ReadValue and WriteValue
// test it last, so a type with its own branch never becomes a record.
template <typename T>
concept Reflected = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

// Matches exact types only: double, enumerations and integers other than int give None.
// Ref<Object> and Object* share one kind.
template <typename T>
constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueKind::String;
    else if constexpr (std::is_same_v<T, Ref<Object>> || std::is_same_v<T, Object*>)
        return ValueKind::Object;
    else
        return ValueKind::None;
}

// The pointer serves only to deduce Args and is never dereferenced. std::decay_t strips references
// and const, so an argument of const std::string& counts as String. KindOf takes a single type, so
// an event list with two or more arguments does not compile here.
template <typename... Args>
constexpr ValueKind InvokedKind(const BasicEventList<Args...>*) {
    if constexpr (sizeof...(Args) == 0)
        return ValueKind::None;
    else
        return KindOf<std::decay_t<Args>...>();
}

// Non-template parts, in Codec.cpp.
// "got string \"soon\"", for the end of an error line.
std::string Got(const json& value);
// The value under `key` in `object` as the policy matches keys; null when there is none.
const json* FindKey(const json& object, std::string_view key, ReadPolicy policy);
bool ReadBool(const json& value, bool& out, ReadContext& context);
// `min` and `max` are the limits of the field's real type. `out` should hold the current value on
// entry, because a rejected number leaves it as it is and still returns true.
bool ReadInteger(const json& value, int64_t min, uint64_t max, int64_t& out, ReadContext& context);
bool ReadNumber(const json& value, double& out, ReadContext& context);
bool ReadFloat(const json& value, float& out, ReadContext& context);
bool ReadString(const json& value, std::string& out, ReadContext& context);
// `out` must have room for `count` floats; the list must have exactly that length.
bool ReadFloats(const json& value, float* out, size_t count, ReadContext& context);
bool ReadQuat(const json& value, glm::quat& out, ReadContext& context);
bool ReadColor(const json& value, Color& out, ReadContext& context);
// An enumeration value by name (numbers are read as the underlying integer).
bool ReadEnum(const json& value, std::type_index type, int64_t& out, ReadContext& context);
ordered_json WriteEnum(const TypeRegistry& registry, std::type_index type, int64_t value);
ordered_json WriteFloat(float value);
bool ReadAssetPath(const json& value, std::string& out, ReadContext& context);
// The referenced path and optional component name of {"ref": "A/B", "component": "Image"}.
bool ReadRefSpec(const json& value, std::string& path, std::string& component, bool& isNull,
                 ReadContext& context);
// The component of `object` named `component` (any registered type when empty) that `accepts`
// takes; null with the context failed when there is none.
Component* FindComponent(Object& object, const std::string& component, bool (*accepts)(Component&),
                         ReadContext& context);
ordered_json WriteRef(const TypeRegistry& registry, Instance* target);
bool ReadRecord(std::type_index type, void* instance, const json& value, ReadContext& context);
ordered_json WriteRecord(const TypeRegistry& registry, std::type_index type, const void* instance);

// Declared ahead because the vector and optional readers below call ReadValue for their elements,
// while ReadValue in turn calls them.
template <typename T>
bool ReadValue(const json& value, T& out, ReadContext& context);
template <typename T>
ordered_json WriteValue(const T& value, const TypeRegistry& registry);

// Checks the JSON now and looks the object up later, since it may come further down in the file.
// The resolver holds `out` by reference, so the field must stay at its address until RunDeferred
// has run; path and component name are copied. The field is reset at once and stays empty if the
// lookup fails.
template <typename U>
bool ReadReference(const json& value, Ref<U>& out, ReadContext& context) {
    std::string path, component;
    bool isNull = false;
    if (!ReadRefSpec(value, path, component, isNull, context)) return false;
    out.Reset();
    if (isNull) return true;
    context.Defer([&out, path, component](ReadContext& at) {
        Object* object = at.FindObject(path);
        if (!object) return at.Fail("no object '{}' in this file", path);
        if constexpr (std::is_same_v<U, Object>) {
            if (!component.empty()) return at.Fail("an object reference takes no \"component\"");
            out = Ref<Object>(object);
        } else {
            // Captures nothing, so it converts to the plain function pointer that FindComponent
            // takes; that keeps the search itself out of the template.
            auto accepts = [](Component& candidate) {
                return dynamic_cast<U*>(&candidate) != nullptr;
            };
            Component* found = FindComponent(*object, component, accepts, at);
            if (!found) return false;
            // Cannot give null, because `accepts` has already made the same cast on this
            // component.
            out = Ref<U>(dynamic_cast<U*>(found));
        }
        return true;
    });
    return true;
}

template <typename U>
bool ReadVector(const json& value, std::vector<U>& out, ReadContext& context) {
    if (!value.is_array()) return context.Fail("expected an array, {}", Got(value));
    // Clearing first makes every element start from its default: under the lenient policy, [1,
    // null, 3] read into {7, 8, 9} gives {1, 0, 3}, not {1, 8, 3}. The full size is set before any
    // element is read, because reference elements leave their address with a deferred resolver and
    // growing the vector later would move them.
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        FieldScope scope(context, fmt::format("[{}]", i));
        if constexpr (std::is_same_v<U, bool>) {
            // std::vector<bool> hands out proxies instead of bool&, so the element is read into a
            // local and then assigned.
            bool element = false;
            if (!ReadBool(value[i], element, context)) return false;
            out[i] = element;
        } else if (!ReadValue(value[i], out[i], context)) {
            return false;
        }
    }
    return true;
}

// Null is no value: an empty optional when strict, the value as it was when lenient.
template <typename U>
bool ReadOptional(const json& value, std::optional<U>& out, ReadContext& context) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    U inner{};
    if (!ReadValue(value, inner, context)) return false;
    out = std::move(inner);
    return true;
}

// The order of the branches matters: bool stands before the integers because
// std::is_integral_v<bool> is true.
template <typename T>
bool ReadValue(const json& value, T& out, ReadContext& context) {
    if (value.is_null() && context.lenient()) return true;
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(value, out, context);
    } else if constexpr (std::is_integral_v<T>) {
        int64_t read = static_cast<int64_t>(out);  // what a kept (rejected) value leaves
        // The limits come from T itself: for int8_t, 200 is above 127, which fails when strict and
        // keeps the old value when lenient.
        if (!ReadInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read,
                         context))
            return false;
        out = static_cast<T>(read);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(value, out, context);
    } else if constexpr (std::is_same_v<T, double>) {
        return ReadNumber(value, out, context);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadString(value, out, context);
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        int64_t read = static_cast<int64_t>(out);  // what a kept (rejected) value leaves
        // A number is checked against the underlying type's range only, so a value without a
        // declared name is accepted. Anything else goes to ReadEnum.
        bool ok = value.is_number()
                      ? ReadInteger(value, std::numeric_limits<Underlying>::min(),
                                    std::numeric_limits<Underlying>::max(), read, context)
                      : ReadEnum(value, typeid(T), read, context);
        if (!ok) return false;
        out = static_cast<T>(read);
        return true;
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        return ReadFloats(value, &out[0], T::length(), context);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return ReadQuat(value, out, context);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadColor(value, out, context);
    } else if constexpr (IsOptional<T>::value) {
        return ReadOptional(value, out, context);
    } else if constexpr (IsVector<T>::value) {
        return ReadVector(value, out, context);
    } else if constexpr (IsRef<T>::value) {
        return ReadReference(value, out, context);
    } else if constexpr (IsAssetRef<T>::value) {
        // Read into a local first, so a path that fails the check never reaches the field.
        std::string path;
        if (!ReadAssetPath(value, path, context)) return false;
        out = T(std::move(path));
        return true;
    } else if constexpr (IsEventList<T>::value) {
        return out.ReadCalls(value, context, InvokedKind(&out));
    } else if constexpr (Reflected<T>) {
        return ReadRecord(typeid(T), &out, value, context);
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated and not
        // for every use of the template.
        static_assert(!sizeof(T), "this field type cannot be reflected");
    }
}

template <typename T>
ordered_json WriteValue(const T& value, const TypeRegistry& registry) {
    // Must stand before the arithmetic branch, which would take float as well and store it widened
    // to double, with the extra digits that WriteFloat avoids.
    if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                         std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return WriteEnum(registry, typeid(T), static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        ordered_json list = ordered_json::array();
        for (int i = 0; i < T::length(); ++i) list.push_back(WriteFloat(value[i]));
        return list;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // Keeps the [x, y, z, w] order that ReadQuat expects; the euler form is accepted on
        // reading but never written.
        return ordered_json::array(
            {WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z), WriteFloat(value.w)});
    } else if constexpr (std::is_same_v<T, Color>) {
        return ordered_json::array(
            {WriteFloat(value.r), WriteFloat(value.g), WriteFloat(value.b), WriteFloat(value.a)});
    } else if constexpr (IsOptional<T>::value) {
        // An empty optional becomes null, which ReadOptional turns back into an empty one under
        // the strict policy.
        return value ? WriteValue(*value, registry) : ordered_json();
    } else if constexpr (IsVector<T>::value) {
        ordered_json list = ordered_json::array();
        // The element type is named explicitly, so the branch follows the vector's declared type
        // even where iterating a std::vector<bool> yields a proxy.
        for (const auto& element : value)
            list.push_back(WriteValue<typename T::value_type>(element, registry));
        return list;
    } else if constexpr (IsRef<T>::value) {
        return WriteRef(registry, value.get());
    } else if constexpr (IsAssetRef<T>::value) {
        // No asset is written as null, the form ReadAssetPath turns into an empty path.
        return value.empty() ? ordered_json(nullptr) : ordered_json(value.path());
    } else if constexpr (IsEventList<T>::value) {
        return value.WriteCalls();
    } else if constexpr (Reflected<T>) {
        return WriteRecord(registry, typeid(T), &value);
    } else {
        static_assert(!sizeof(T), "this field type cannot be reflected");
    }
}

}  // namespace codec
}  // namespace engine
