/*
 * Builds the JSON Schema of content files from the registered types. TypeDefinitions walks the
 * registry and calls each field's schema function, which comes back through SchemaOf<T> to the
 * small builders here. Records and event calls are referred to by $ref instead of being spelt out
 * in place, so a record holding a list of itself still gives a finite schema. The result shows the
 * registry as it is at the call, so types have to be registered before it.
 */
#include "engine/reflect/Schema.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine::codec {
namespace {

json Nullable(json schema) {
    return {{"anyOf", json::array({{{"type", "null"}}, std::move(schema)})}};
}

// A field without a schema function gets an empty schema, which accepts any value. No field is
// marked required here, because reading leaves a field alone when its key is absent.
json FieldProperties(const TypeInfo& type, const TypeRegistry& registry) {
    json properties = json::object();
    for (const FieldInfo& field : type.fields)
        properties[field.name] = field.schema ? field.schema(registry) : json::object();
    return properties;
}

// Mirrors the strict reader, which fails on an unknown key. Extra keys such as "enabled" or "type"
// must therefore be in `properties` before the object is closed.
json ClosedObject(json properties) {
    return {
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// The types persistent calls may target: components and the object itself.
bool IsCallTarget(const TypeInfo& type) {
    return !type.name.empty() && type.fromObject && !type.methods.empty();
}

// One call of an event list; the method must be one the named type makes bindable.
json CallSchema(const TypeRegistry& registry) {
    json targets = json::array();
    json methodsByTarget = json::array();
    for (const auto& type : registry.types()) {
        if (!IsCallTarget(*type)) continue;
        targets.push_back(type->name);
        json methods = json::array();
        for (const auto& method : type->methods) methods.push_back(method->name);
        // The allowed methods depend on "component", so each target adds one if/then pair. With
        // "component": "Object", the pair for Object limits "method" to "SetActive" and the other
        // pairs do not apply.
        methodsByTarget.push_back(
            {{"if", {{"properties", {{"component", {{"const", type->name}}}}}}},
             {"then", {{"properties", {{"method", {{"enum", methods}}}}}}}});
    }
    json target = {
        {"anyOf", json::array({StringSchema(), ClosedObject({{"ref", StringSchema()}})})}};
    // "argument" takes any value, since its kind depends on the method, and it is the one key that
    // may be left out.
    json call = ClosedObject({{"target", target},
                              {"component", {{"enum", targets}}},
                              {"method", StringSchema()},
                              {"argument", json::object()}});
    call["required"] = json::array({"target", "component", "method"});
    call["allOf"] = methodsByTarget;
    return call;
}

}  // namespace

json BoolSchema() {
    return {{"type", "boolean"}};
}

// min is signed and max unsigned so that the limits of both int64_t and uint64_t fit; uint8_t
// gives 0 to 255.
json IntegerSchema(int64_t min, uint64_t max) {
    return {{"type", "integer"}, {"minimum", min}, {"maximum", max}};
}

json NumberSchema() {
    return {{"type", "number"}};
}

json StringSchema() {
    return {{"type", "string"}};
}

json EnumSchema(const TypeRegistry& registry, std::type_index type) {
    const EnumInfo* info = registry.FindEnum(type);
    if (!info) return {{"type", "integer"}};
    json names = json::array();
    for (const auto& [name, value] : info->values) names.push_back(name);
    return {{"anyOf", json::array({{{"enum", names}}, {{"type", "integer"}}})},
            {"description", info->name}};
}

json FloatsSchema(int count) {
    return {{"type", "array"}, {"items", NumberSchema()}, {"minItems", count}, {"maxItems", count}};
}

json QuatSchema() {
    json euler = ClosedObject({{"euler", FloatsSchema(3)}});
    euler["required"] = json::array({"euler"});
    return {{"anyOf", json::array({FloatsSchema(4), euler})}};
}

json ColorSchema() {
    json hex = {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}};
    json channels = {
        {"type", "array"}, {"items", NumberSchema()}, {"minItems", 3}, {"maxItems", 4}};
    return {{"anyOf", json::array({hex, channels})}};
}

json ListSchema(json items) {
    return {{"type", "array"}, {"items", std::move(items)}};
}

json ReferenceSchema(bool toComponent) {
    json properties = {{"ref", StringSchema()}};
    if (toComponent) properties["component"] = StringSchema();
    json ref = ClosedObject(std::move(properties));
    ref["required"] = json::array({"ref"});
    return Nullable(std::move(ref));
}

json AssetPathSchema() {
    return Nullable({{"type", "string"}, {"description", "resource path, e.g. \"Prefabs/Fader\""}});
}

json EventListSchema() {
    return ListSchema(DefRef("call"));
}

// Uses the "record." definition even for an asset, because that one has no "type" key. An
// unregistered type gets the empty schema, which accepts anything.
json RecordSchema(const TypeRegistry& registry, std::type_index type) {
    const TypeInfo* info = registry.FindByType(type);
    return info ? DefRef("record." + info->name) : json::object();
}

std::string TypeDefName(const TypeInfo& type) {
    if (type.isComponent) return "component." + type.name;
    if (type.isAsset) return "asset." + type.name;
    return "record." + type.name;
}

json DefRef(std::string_view name) {
    // A JSON pointer escapes '~' and '/'.
    std::string escaped;
    // Each character is mapped once, so the '~' of an escape is not escaped again: "record.A/B"
    // gives "#/$defs/record.A~1B", while its key in $defs stays unescaped.
    for (char c : name) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return {{"$ref", "#/$defs/" + escaped}};
}

json TypeDefinitions(const TypeRegistry& registry) {
    json defs = json::object();
    for (const auto& type : registry.types()) {
        if (type->name.empty()) continue;
        json properties = FieldProperties(*type, registry);
        // The same property set grows from here on, so the order matters: plain fields go into the
        // record, "enabled" joins for a component's override, and "type" comes last so that
        // neither accepts it. A component Camera ends up as "override.Camera" and
        // "component.Camera", an asset TSLSettings as "record.TSLSettings" and
        // "asset.TSLSettings".
        if (!type->isComponent) defs["record." + type->name] = ClosedObject(properties);
        if (type->isComponent) {
            properties["enabled"] = BoolSchema();
            defs["override." + type->name] = ClosedObject(properties);
        }
        if (!type->isComponent && !type->isAsset) continue;
        // Components in a list and settings files name their type.
        properties["type"] = {{"const", type->name}};
        json schema = ClosedObject(std::move(properties));
        schema["required"] = json::array({"type"});
        defs[TypeDefName(*type)] = std::move(schema);
    }
    defs["call"] = CallSchema(registry);
    return defs;
}

}  // namespace engine::codec
