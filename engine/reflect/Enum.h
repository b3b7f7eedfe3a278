#pragma once

// Enumerations declared once: ENGINE_ENUM(Platforms, int32_t, Google = 0, Apple = 1, UDP = 3)
// declares `enum class Platforms : int32_t {...}` and, from the same text, a compile-time table
// of its names and values in declaration order. The table feeds the type registry
// (TypeRegistry::RegisterEnum<E>()), log lines, query strings and JSON, so a name is never
// written twice. Inside a class, ENGINE_MEMBER_ENUM does the same (the table is then a hidden
// friend of the class). Values are plain decimal numbers or follow the previous one, as in C++;
// anything else stops the build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

struct EnumEntry {
    std::string_view name;
    int64_t value = 0;
};

template <size_t N>
struct EnumTable {
    std::string_view name;
    std::array<EnumEntry, N> entries;
};

namespace enum_detail {

constexpr std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Enumerators in "A = 0, B, C = 4" (a trailing comma allowed).
constexpr size_t CountEntries(std::string_view list) {
    size_t count = 0;
    while (!Trim(list).empty()) {
        ++count;
        size_t comma = list.find(',');
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return count;
}

consteval int64_t ParseValue(std::string_view text) {
    text = Trim(text);
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) throw "an enumerator's value must be a decimal number";
    int64_t value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') throw "an enumerator's value must be a decimal number";
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

template <size_t N>
consteval EnumTable<N> Parse(std::string_view name, std::string_view list) {
    EnumTable<N> table{name, {}};
    int64_t next = 0;
    for (EnumEntry& entry : table.entries) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        size_t equals = item.find('=');
        entry.name = Trim(item.substr(0, equals));
        entry.value = equals == std::string_view::npos ? next : ParseValue(item.substr(equals + 1));
        next = entry.value + 1;
    }
    return table;
}

}  // namespace enum_detail

// Found by argument-dependent lookup on the enumeration, wherever it was declared.
template <typename E>
concept DeclaredEnum = std::is_enum_v<E> && requires {
    EngineEnumTable(static_cast<E*>(nullptr));
};

template <DeclaredEnum E>
inline constexpr auto kEnumTable = EngineEnumTable(static_cast<E*>(nullptr));

// The value's declared name; empty when it has none.
template <DeclaredEnum E>
constexpr std::string_view EnumName(E value) {
    for (const EnumEntry& entry : kEnumTable<E>.entries) {
        if (entry.value == static_cast<int64_t>(value)) return entry.name;
    }
    return {};
}

}  // namespace engine

// The opaque declaration first lets the table's function name the type; the user's semicolon
// closes the definition.
#define ENGINE_ENUM_DECLARATION_(Friend, Name, Underlying, ...)                                 \
    enum class Name : Underlying;                                                               \
    Friend consteval auto EngineEnumTable(Name*) {                                              \
        return ::engine::enum_detail::Parse<::engine::enum_detail::CountEntries(#__VA_ARGS__)>( \
            #Name, #__VA_ARGS__);                                                               \
    }                                                                                           \
    enum class Name : Underlying { __VA_ARGS__ }

#define ENGINE_ENUM(Name, Underlying, ...) ENGINE_ENUM_DECLARATION_(, Name, Underlying, __VA_ARGS__)
#define ENGINE_MEMBER_ENUM(Name, Underlying, ...) \
    ENGINE_ENUM_DECLARATION_(friend, Name, Underlying, __VA_ARGS__)
