/*
 * Gives each value kind a phrase with its article, and converts a value to a wanted kind or
 * reports that it can't.
 */
#include "engine/reflect/Value.h"

namespace engine {

std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "no";
        case ValueKind::Bool:
            return "a bool";
        case ValueKind::Int:
            return "an int";
        case ValueKind::Float:
            return "a float";
        case ValueKind::String:
            return "a string";
        case ValueKind::Object:
            return "an object";
    }
    return "an unknown";
}

std::optional<Value> Value::ConvertTo(ValueKind target) const {
    if (kind() == target) return *this;
    // The one widening: int 3 becomes 3.0f. Ints beyond 2^24 may round, and a float is never
    // narrowed to an int.
    if (kind() == ValueKind::Int && target == ValueKind::Float)
        return Value(static_cast<float>(AsInt()));
    return std::nullopt;
}

}  // namespace engine
