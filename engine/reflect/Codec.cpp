/*
 * Converts between JSON and the field kinds that need no template; the templates in Codec.h choose
 * which function runs. Readers check the JSON type first and stop with Fail on a mismatch. A
 * single number outside its range goes to Reject instead, which under the lenient policy returns
 * true, so a true result does not prove that `out` was written. References take two steps:
 * ReadRefSpec splits the JSON into path and component name, and FindComponent picks the component
 * once the object is known.
 */
#include "engine/reflect/Codec.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/Resources.h"

namespace engine::codec {
namespace {

// Each pair of hex digits becomes one channel, value / 255, so "#FF8000" gives 1, about 0.502 and
// 0. Seven characters make three passes and leave alpha at 1; nine make four. `out` is written
// only after every digit has parsed.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        for (char digit : text.substr(1 + i * 2, 2)) {
            value *= 16;
            if (digit >= '0' && digit <= '9')
                value += digit - '0';
            else if (digit >= 'a' && digit <= 'f')
                value += digit - 'a' + 10;
            else if (digit >= 'A' && digit <= 'F')
                value += digit - 'A' + 10;
            else
                return false;
        }
        channels[i] = value / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string EnumNameList(const EnumInfo& info) {
    std::string list;
    for (const auto& [name, value] : info.values) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Hands on Reject's result, false when strict and true when lenient. Callers return it directly,
// before they write `out`.
bool OutOfRange(std::string_view number, int64_t min, uint64_t max, ReadContext& context) {
    return context.Reject("{} is out of range ({} to {})", number, min, max);
}

// `max` is unsigned so that it can hold the uint64_t limit. Negative values must not reach the
// cast, where -1 would become 18446744073709551615; `read <= 0` accepts them first.
bool InRange(int64_t read, int64_t min, uint64_t max) {
    return read >= min && (read <= 0 || static_cast<uint64_t>(read) <= max);
}

// The float a JSON number gives; false when it lies beyond the float range.
bool FitsFloat(const json& value, float& out) {
    double number = value.get<double>();
    if (std::abs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

}  // namespace

std::string Got(const json& value) {
    std::string got = fmt::format("got {}", value.type_name());
    if (value.is_primitive() && !value.is_null()) got += " " + value.dump();
    return got;
}

// An exact key wins even if another spelling comes earlier in the object; otherwise the first key
// that matches without regard to case is taken. The pointer refers into `object` and must not
// outlive it.
const json* FindKey(const json& object, std::string_view key, ReadPolicy policy) {
    if (!object.is_object()) return nullptr;
    if (auto exact = object.find(key); exact != object.end()) return &*exact;
    if (policy == ReadPolicy::Strict) return nullptr;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (EqualsIgnoringCase(entry.key(), key)) return &entry.value();
    }
    return nullptr;
}

bool ReadBool(const json& value, bool& out, ReadContext& context) {
    if (!value.is_boolean()) return context.Fail("expected true or false, {}", Got(value));
    out = value.get<bool>();
    return true;
}

bool ReadInteger(const json& value, int64_t min, uint64_t max, int64_t& out, ReadContext& context) {
    // The JSON library parses non-negative integers as unsigned, so they are handled here, and
    // `min` needs no test as long as it is not above 0. A value over the int64_t maximum wraps to
    // a negative `out`; ReadValue's cast to uint64_t restores it.
    if (value.is_number_unsigned()) {
        uint64_t read = value.get<uint64_t>();
        if (read > max) return OutOfRange(value.dump(), min, max, context);
        out = static_cast<int64_t>(read);
        return true;
    }
    if (value.is_number_integer()) {
        int64_t read = value.get<int64_t>();
        if (!InRange(read, min, max)) return OutOfRange(value.dump(), min, max, context);
        out = read;
        return true;
    }
    // Lenient input may write a whole number as a float: 3.0 is read as 3, while 3.5 falls through
    // to Fail.
    if (context.lenient() && value.is_number_float()) {
        double number = value.get<double>();
        if (number == std::trunc(number)) {  // whole, and never NaN
            // Checked as a double first: casting one beyond the int64 range is undefined.
            bool fits = number >= -0x1p63 && number < 0x1p63 &&
                        InRange(static_cast<int64_t>(number), min, max);
            if (!fits) return OutOfRange(fmt::format("{}", number), min, max, context);
            out = static_cast<int64_t>(number);
            return true;
        }
    }
    return context.Fail("expected a whole number, {}", Got(value));
}

bool ReadNumber(const json& value, double& out, ReadContext& context) {
    if (!value.is_number()) return context.Fail("expected a number, {}", Got(value));
    out = value.get<double>();
    return true;
}

bool ReadFloat(const json& value, float& out, ReadContext& context) {
    if (!value.is_number()) return context.Fail("expected a number, {}", Got(value));
    if (!FitsFloat(value, out))
        return context.Reject("{} is out of range for a float", value.dump());
    return true;
}

bool ReadString(const json& value, std::string& out, ReadContext& context) {
    if (!value.is_string()) return context.Fail("expected a string, {}", Got(value));
    out = value.get<std::string>();
    return true;
}

// A list beyond the float range is refused whole (no policy keeps part of a vector).
bool ReadFloats(const json& value, float* out, size_t count, ReadContext& context) {
    // The whole shape is checked before the first write, so a wrong length or a non-number leaves
    // `out` alone. A range failure in the second loop comes after earlier elements were written.
    bool ok = value.is_array() && value.size() == count;
    for (size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
    if (!ok) return context.Fail("expected a list of {} numbers", count);
    for (size_t i = 0; i < count; ++i) {
        if (FitsFloat(value[i], out[i])) continue;
        FieldScope scope(context, fmt::format("[{}]", i));
        return context.Fail("{} is out of range for a float", value[i].dump());
    }
    return true;
}

bool ReadQuat(const json& value, glm::quat& out, ReadContext& context) {
    if (value.is_object() && value.size() == 1 && value.contains("euler")) {
        glm::vec3 degrees;
        FieldScope scope(context, ".euler");
        if (!ReadFloats(value["euler"], &degrees[0], 3, context)) return false;
        out = QuatFromEuler(degrees);
        return true;
    }
    if (!value.is_array() || value.size() != 4)
        return context.Fail("expected [x, y, z, w] or {\"euler\": [x, y, z]}");
    float xyzw[4];
    if (!ReadFloats(value, xyzw, 4, context)) return false;
    // glm's constructor takes w first, while the file has it last: [0, 0, 0, 1] becomes
    // glm::quat(1, 0, 0, 0), the identity.
    out = glm::quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    return true;
}

bool ReadColor(const json& value, Color& out, ReadContext& context) {
    if (value.is_string()) {
        if (ParseHexColor(value.get<std::string>(), out)) return true;
        return context.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    float channels[4] = {1, 1, 1, 1};
    bool ok = value.is_array() && (value.size() == 3 || value.size() == 4);
    // If ReadFloats has already failed, its message stays, because the context keeps the first
    // error; this text shows for a wrong type or length. With three channels alpha keeps its 1.
    if (!ok || !ReadFloats(value, channels, value.size(), context))
        return context.Fail("expected \"#RRGGBB[AA]\" or [r, g, b, a] with channels 0…1");
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Takes names only. ReadValue sends numbers to ReadInteger, so an unregistered enumeration can
// still be read by number.
bool ReadEnum(const json& value, std::type_index type, int64_t& out, ReadContext& context) {
    const EnumInfo* info = context.registry().FindEnum(type);
    if (!value.is_string()) return context.Fail("expected a value name or a number");
    if (!info) return context.Fail("enumeration is not registered; give a number");
    const int64_t* found = info->ValueOf(value.get<std::string>());
    if (!found)
        return context.Fail("no value '{}' in {} ({})", value.get<std::string>(), info->name,
                            EnumNameList(*info));
    out = *found;
    return true;
}

// Falls back to the number when the enumeration is not registered or the value has no name;
// ReadValue accepts that form too.
ordered_json WriteEnum(const TypeRegistry& registry, std::type_index type, int64_t value) {
    const EnumInfo* info = registry.FindEnum(type);
    const std::string* name = info ? info->NameOf(value) : nullptr;
    return name ? ordered_json(*name) : ordered_json(value);
}

ordered_json WriteFloat(float value) {
    // Through the float's shortest text, so 0.8f is written as 0.8, not 0.800000011920929.
    return std::stod(fmt::format("{}", value));
}

// Null and the empty string mean no asset and skip the lookup, as does a context without
// resources. `out` is set before the lookup, so it holds the path even when that fails.
bool ReadAssetPath(const json& value, std::string& out, ReadContext& context) {
    if (value.is_null()) {
        out.clear();
        return true;
    }
    if (!value.is_string()) return context.Fail("expected a resource path like \"Prefabs/Fader\"");
    out = value.get<std::string>();
    if (!out.empty() && context.resources() && !context.resources()->Exists(out))
        return context.Fail("no resource '{}'", out);
    return true;
}

// Null passes before `space` is tested, so an empty reference is valid even outside scenes and
// templates; `path` and `component` then stay unwritten.
bool ReadRefSpec(const json& value, std::string& path, std::string& component, bool& isNull,
                 ReadContext& context) {
    isNull = value.is_null();
    if (isNull) return true;
    if (!context.space) return context.Fail("object references only work in scenes and templates");
    bool ok = value.is_object() && value.contains("ref") && value["ref"].is_string();
    if (ok) {
        // Any other key is refused, so a misspelt "component" is an error and not a silently
        // ignored filter.
        for (const auto& [key, entry] : value.items())
            ok = ok && (key == "ref" || (key == "component" && entry.is_string()));
    }
    if (!ok)
        return context.Fail(
            "expected {\"ref\": \"Path/To/Object\"} with an optional \"component\"");
    path = value["ref"].get<std::string>();
    component = value.value("component", std::string());
    return true;
}

// Takes the first component, in the object's own order, that is of the named type, if one is
// given, and that `accepts` takes. When several pass, the earliest wins.
Component* FindComponent(Object& object, const std::string& component, bool (*accepts)(Component&),
                         ReadContext& context) {
    const TypeInfo* wanted = nullptr;
    if (!component.empty()) {
        wanted = context.registry().FindByName(component);
        if (!wanted || !wanted->isComponent)
            return context.Fail("unknown component type '{}'", component), nullptr;
    }
    for (const auto& candidate : object.components()) {
        if (wanted && !wanted->fromComponent(*candidate)) continue;
        if (accepts(*candidate)) return candidate.get();
    }
    if (wanted)
        context.Fail("'{}' has no {} component of the field's type", object.path(), component);
    else
        context.Fail("'{}' has no component of the field's type", object.path());
    return nullptr;
}

// An object is written as its path alone, since ReadReference refuses a component name for object
// fields. A component of an unregistered type also gets only its path; reading then takes the
// first component that fits the field.
ordered_json WriteRef(const TypeRegistry& registry, Instance* target) {
    if (!target) return nullptr;
    if (auto* object = dynamic_cast<Object*>(target)) return {{"ref", object->path()}};
    auto* component = dynamic_cast<Component*>(target);
    if (!component) return nullptr;
    ordered_json ref = {{"ref", component->path()}};
    if (const TypeInfo* type = registry.TypeOf(*component)) ref["component"] = type->name;
    return ref;
}

bool ReadRecord(std::type_index type, void* instance, const json& value, ReadContext& context) {
    const TypeInfo* info = context.registry().FindByType(type);
    if (!info) return context.Fail("record type {} is not registered", type.name());
    return context.registry().ReadFields(*info, instance, value, context);
}

// Unlike in ReadRecord, an unregistered type is no error here: the result is a JSON null.
ordered_json WriteRecord(const TypeRegistry& registry, std::type_index type, const void* instance) {
    const TypeInfo* info = registry.FindByType(type);
    return info ? registry.WriteFields(*info, instance) : ordered_json();
}

}  // namespace engine::codec
