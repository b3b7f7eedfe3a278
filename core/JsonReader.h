#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/TypeTraits.h"

namespace quillon::shared {

class JsonReader;

// A record type reads itself with `static void Read(JsonReader&, const nlohmann::json&, T&)`.
template <typename T>
concept ReadableRecord = requires(JsonReader& reader, const nlohmann::json& value, T& out) {
    T::Read(reader, value, out);
};

// Reads the backend's records as its answers are written: keys match whatever their letter case
// (an exact match wins), keys a record does not have are ignored, a missing key or a null leaves
// the field as it is. A value of the wrong kind is an error naming the field
// ("Project.AdConfigs[1].ConfigData.AdTimer: expected a number, got string"); the first error
// is kept and reading carries on, so callers check failed() once at the end.
class JsonReader {
public:
    explicit JsonReader(std::string root) : m_path(std::move(root)) {}

    // Parses `text` and reads it into `out`; false with error() set on bad JSON or bad fields.
    template <typename T>
    static bool Parse(std::string_view text, T& out, std::string& error, std::string root);

    template <typename T>
    void Field(const nlohmann::json& object, std::string_view key, T& out) {
        const nlohmann::json* value = FindKey(object, key);
        if (!value) return;
        size_t size = m_path.size();
        m_path += '.';
        m_path += key;
        Value(*value, out);
        m_path.resize(size);
    }

    template <typename T>
    void Value(const nlohmann::json& value, T& out);

    // The value under `key` matched without regard to letter case; null when absent.
    static const nlohmann::json* FindKey(const nlohmann::json& object, std::string_view key);

    void Fail(std::string_view expected, const nlohmann::json& got);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    std::string m_path;
    std::string m_error;
};

template <typename T>
void JsonReader::Value(const nlohmann::json& value, T& out) {
    if (value.is_null()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return Fail("true or false", value);
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        double number = value.is_number() ? value.get<double>() : 0.5;
        if (!value.is_number() || number != static_cast<double>(static_cast<int64_t>(number)) ||
            number < static_cast<double>(std::numeric_limits<T>::min()) ||
            number > static_cast<double>(std::numeric_limits<T>::max()))
            return Fail("a whole number in range", value);
        out = static_cast<T>(number);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return Fail("a number", value);
        out = static_cast<T>(value.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return Fail("a text", value);
        out = value.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        Value(value, inner);
        out = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return Fail("an array", value);
        T items;
        items.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            size_t size = m_path.size();
            m_path += "[" + std::to_string(i) + "]";
            typename T::value_type item{};
            Value(value[i], item);
            items.push_back(std::move(item));
            m_path.resize(size);
        }
        out = std::move(items);
    } else {
        static_assert(ReadableRecord<T>,
                      "JsonReader reads bool, numbers, text, optionals, "
                      "vectors and records with a static Read");
        if (!value.is_object()) return Fail("an object", value);
        T::Read(*this, value, out);
    }
}

template <typename T>
bool JsonReader::Parse(std::string_view text, T& out, std::string& error, std::string root) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        error = root + ": malformed JSON";
        return false;
    }
    if constexpr (ReadableRecord<T>) {
        if (!value.is_object()) {
            error = root + ": expected an object, got " + value.type_name();
            return false;
        }
    }
    JsonReader reader(std::move(root));
    T read = out;
    reader.Value(value, read);
    if (reader.failed()) {
        error = reader.error();
        return false;
    }
    out = std::move(read);
    return true;
}

}  // namespace quillon::shared
