#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

class Object;

// The kinds a bindable method may take as its one argument (None: it takes none).
enum class ValueKind { None, Bool, Int, Float, String, Object };

std::string_view ValueKindName(ValueKind kind);

// A typed argument for a method called by name: an event list's authored argument or the value
// an EventList1 passes on.
class Value {
public:
    Value() = default;
    Value(bool value) : m_data(value) {}
    Value(int value) : m_data(value) {}
    Value(float value) : m_data(value) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(const char* value) : m_data(std::string(value)) {}
    Value(Ref<Object> value) : m_data(value) {}

    ValueKind kind() const { return static_cast<ValueKind>(m_data.index()); }
    bool AsBool() const { return std::get<bool>(m_data); }
    int AsInt() const { return std::get<int>(m_data); }
    float AsFloat() const { return std::get<float>(m_data); }
    const std::string& AsString() const { return std::get<std::string>(m_data); }
    Ref<Object> AsObject() const { return std::get<Ref<Object>>(m_data); }

    // The value as `kind`, widening an int to a float; empty when it does not fit.
    std::optional<Value> ConvertTo(ValueKind kind) const;

private:
    // Order matches ValueKind.
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> m_data;
};

}  // namespace engine
