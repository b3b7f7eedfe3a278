/*
 * Turns member pointers into the type-erased entries of a TypeInfo. TypeRegistry::Register makes
 * an empty TypeInfo, hands a builder for it to the type's reflection function, and stores the
 * result afterwards. Each call in the chain appends one entry whose lambdas cast `void*` back to
 * T, so callers must pass a pointer to exactly T. This header and TypeRegistry.h include each
 * other, and each puts the templates that need the other's class below that include.
 */
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Schema.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class TypeRegistry;

// The range a clamped field is kept in.
struct Clamp {
    // Kept as double so that a number is compared before it is narrowed to float. min must not
    // exceed max, as std::clamp requires, and both must fit in a float.
    double min, max;
};

// Handed to `static void Reflect(TypeBuilder<T>&)` to describe T: its content name, its fields
// (JSON key = the given name) and the methods content may bind. Fields and methods declared in a
// base class may be listed directly, or all at once with Base<B>() when B is registered.
template <typename T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& type) : m_registry(registry), m_type(type) {}

    TypeBuilder& Name(std::string name) {
        m_type.name = std::move(name);
        return *this;
    }

    // C is the class that declares the member, which may be a base of T. `instance` is still cast
    // to T, the type it was erased from, and `->*` then finds the base part.
    template <typename M, typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](void* instance, const nlohmann::json& value, ReadContext& context) {
            return codec::ReadValue(value, static_cast<T*>(instance)->*member, context);
        };
        field.write = [member](const void* instance,
                               const TypeRegistry& registry) -> nlohmann::ordered_json {
            return codec::WriteValue(static_cast<const T*>(instance)->*member, registry);
        };
        // Only the function's address is stored. It runs when the schema is asked for, so M's own
        // record or enumeration may be registered after T.
        field.schema = &codec::SchemaOf<M>;
        m_type.fields.push_back(std::move(field));
        return *this;
    }

    // A float field brought into [min, max] when read: a number beyond the range, even beyond
    // the float range, is clamped rather than refused or made infinite.
    template <typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, float C::*member,
                                                        Clamp range) {
        // The plain overload appends the entry and only its `read` is replaced below. `write` and
        // the schema stay those of a float, so the schema does not show the range.
        Field(std::move(name), member);
        m_type.fields.back().read = [member, range](void* instance, const nlohmann::json& value,
                                                    ReadContext& context) {
            float& field = static_cast<T*>(instance)->*member;
            // Starts from the current value, so a lenient null, which leaves `read` untouched,
            // puts the same value back, clamped. With Clamp{0, 1} a field at 0.5 stays 0.5.
            double read = field;
            if (!codec::ReadValue(value, read, context)) return false;
            // Clamping comes before the cast because a double beyond the float range cannot be
            // converted: with Clamp{0, 1}, 1e300 becomes 1 first.
            field = static_cast<float>(std::clamp(read, range.min, range.max));
            return true;
        };
        return *this;
    }

    // A public member function with no argument or one bool, int, float, string or object
    // (Object* or Ref<Object>) argument; its result is ignored.
    template <typename R, typename C, typename... Args>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*method)(Args...),
                                                         std::string parameterName = {}) {
        return AddMethod<Args...>(std::move(name), std::move(parameterName),
                                  [method](T& self, auto&&... args) { (self.*method)(args...); });
    }
    // A pointer to a const member function is a type of its own and does not match the overload
    // above.
    template <typename R, typename C, typename... Args>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name,
                                                         R (C::*method)(Args...) const,
                                                         std::string parameterName = {}) {
        return AddMethod<Args...>(std::move(name), std::move(parameterName),
                                  [method](T& self, auto&&... args) { (self.*method)(args...); });
    }

    // Takes over the fields and methods of the registered base class B.
    template <typename B>
    requires std::is_base_of_v<B, T> TypeBuilder& Base();

private:
    // Relies on the caller having converted `value` to the kind of A already, as
    // TypeRegistry::Invoke does from `parameter`.
    template <typename A>
    static A ArgumentAs(const Value& value) {
        if constexpr (std::is_same_v<A, bool>)
            return value.AsBool();
        else if constexpr (std::is_same_v<A, int>)
            return value.AsInt();
        else if constexpr (std::is_same_v<A, float>)
            return value.AsFloat();
        else if constexpr (std::is_same_v<A, std::string>)
            return value.AsString();
        else if constexpr (std::is_same_v<A, Ref<Object>>)
            return value.AsObject();
        else if constexpr (std::is_same_v<A, Object*>)
            return value.AsObject().get();
    }

    template <typename... Args, typename Call>
    TypeBuilder& AddMethod(std::string name, std::string parameterName, Call call) {
        static_assert(sizeof...(Args) <= 1, "bindable methods take no argument or one");
        auto method = std::make_unique<MethodInfo>();
        method->name = std::move(name);
        method->parameterName = std::move(parameterName);
        if constexpr (sizeof...(Args) == 0) {
            method->invoke = [call](void* instance, const Value&) {
                call(*static_cast<T*>(instance));
            };
        } else {
            using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            // A has lost const and reference, so a method taking `const std::string&` is matched
            // as std::string here and in ArgumentAs.
            static_assert(codec::KindOf<A>() != ValueKind::None,
                          "a bindable argument is bool, int, float, std::string or an object");
            method->parameter = codec::KindOf<A>();
            method->invoke = [call](void* instance, const Value& argument) {
                call(*static_cast<T*>(instance), ArgumentAs<A>(argument));
            };
        }
        m_type.methods.push_back(std::move(method));
        return *this;
    }

    TypeRegistry& m_registry;
    TypeInfo& m_type;
};

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Defined down here because Find<B>() needs the complete TypeRegistry, which is only declared
// above the class.
template <typename T>
template <typename B>
requires std::is_base_of_v<B, T> TypeBuilder<T>
&TypeBuilder<T>::Base() {
    const TypeInfo* base = m_registry.template Find<B>();
    if (!base) {
        // Registration goes on without the inherited entries, so the type is still usable with the
        // fields and methods it lists itself.
        Log::Error("Reflect {}: base class must be registered first", m_type.name);
        return *this;
    }
    for (const FieldInfo& inherited : base->fields) {
        FieldInfo field = inherited;
        // The inherited function casts its `void*` straight to B. Going through T* first moves the
        // pointer to the B part: if B lies 16 bytes into T, passing `instance` unchanged would
        // read the wrong memory.
        field.read = [read = inherited.read](void* instance, const nlohmann::json& value,
                                             ReadContext& context) {
            return read(static_cast<B*>(static_cast<T*>(instance)), value, context);
        };
        field.write = [write = inherited.write](const void* instance,
                                                const TypeRegistry& registry) {
            return write(static_cast<const B*>(static_cast<const T*>(instance)), registry);
        };
        m_type.fields.push_back(std::move(field));
    }
    for (const auto& inherited : base->methods) {
        // A copy with its own address, so the wrapped `invoke` does not alter the base type's
        // entry.
        auto method = std::make_unique<MethodInfo>(*inherited);
        method->invoke = [invoke = inherited->invoke](void* instance, const Value& argument) {
            invoke(static_cast<B*>(static_cast<T*>(instance)), argument);
        };
        m_type.methods.push_back(std::move(method));
    }
    return *this;
}

}  // namespace engine
