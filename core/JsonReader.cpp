/*
 * Holds the parts of JsonReader that need no template: FindKey, through which Field locates a
 * member, and Fail, through which Value records a mismatch with the current path.
 */
#include "core/JsonReader.h"

#include <algorithm>
#include <cctype>

namespace quillon::shared {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative char values, hence the cast to unsigned
               // char first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const nlohmann::json* JsonReader::FindKey(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    if (auto exact = object.find(key); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoringCase(it.key(), key)) return &it.value();
    }
    return nullptr;
}

void JsonReader::Fail(std::string_view expected, const nlohmann::json& got) {
    if (failed()) return;
    m_error = m_path + ": expected " + std::string(expected) + ", got " + got.type_name();
    // Only scalars are quoted, as in "expected a number, got string "abc""; arrays and objects are
    // named by kind, which keeps the message short.
    if (got.is_primitive()) m_error += " " + got.dump();
}

}  // namespace quillon::shared
