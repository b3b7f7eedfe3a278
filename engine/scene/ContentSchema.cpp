/*
 * Builds a single JSON Schema that describes several kinds of content file, with the root choosing
 * the kind by which key the file has. Small helpers each return a fragment, and ContentSchema
 * files the larger ones under names in "$defs", where they refer to one another through DefRef.
 * That indirection is what lets an object hold children that are objects again. Type-specific
 * parts come from walking the registry, so types and layer names have to be registered before the
 * call.
 */
#include "engine/scene/ContentSchema.h"

#include <string_view>

#include "engine/reflect/Schema.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectKeys.h"

namespace engine {
namespace {

using codec::DefRef;
using nlohmann::json;

// Because unlisted keys are refused, `properties` must name every key the object may have.
json ClosedObject(json properties, json required = json::array()) {
    json schema = {
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
    // Left out when empty, as in OverrideSchema, where no key is compulsory.
    if (!required.empty()) schema["required"] = std::move(required);
    return schema;
}

// Chooses `then` for instances that have `key`, `otherwise` for the rest.
json IfHas(const char* key, json then, json otherwise) {
    // "required" says nothing about non-objects, so a number or string lands in `then`; that
    // branch has to check the type itself, as the instance definition does.
    return {{"if", {{"required", json::array({key})}}},
            {"then", std::move(then)},
            {"else", std::move(otherwise)}};
}

json LayerSchema(const TypeRegistry& registry) {
    json names = json::array();
    for (const std::string& name : registry.layerNames()) {
        // Slots without a name can be used by number only, so "" is not offered as a layer name.
        if (!name.empty()) names.push_back(name);
    }
    return {{"anyOf", json::array({codec::IntegerSchema(0, 31), {{"enum", names}}})}};
}

// Serves both object keys and override keys, so a shared key such as "position" has the same form
// in both places.
json KeySchema(std::string_view key, const TypeRegistry& registry) {
    if (key == "name") return {{"type", "string"}, {"minLength", 1}};
    if (key == "template") return codec::StringSchema();
    if (key == "tag") return codec::StringSchema();
    if (key == "layer") return LayerSchema(registry);
    if (key == "active") return codec::BoolSchema();
    if (key == "position" || key == "scale") return codec::FloatsSchema(3);
    if (key == "rotation") return codec::QuatSchema();
    if (key == "components") return codec::ListSchema(DefRef("component"));
    if (key == "children") return codec::ListSchema(DefRef("object"));
    // The property names here are paths chosen by the file, so any name passes and only the value
    // is checked; whether the path exists shows up when the template is built.
    if (key == "overrides")
        return {{"type", "object"},
                {"description", "changes by path below the template's root"},
                {"additionalProperties", DefRef("override")}};
    // A key listed in ObjectKeys.h but not handled above is accepted with any value until it gets
    // a line here.
    return json::object();
}

json ObjectSchema(const TypeRegistry& registry, bool instance) {
    json properties = json::object();
    for (std::string_view key : kObjectKeys) {
        // A plain object therefore refuses "overrides", just as ObjectBuilder does.
        if (!instance && (key == "template" || key == "overrides")) continue;
        properties[std::string(key)] = KeySchema(key, registry);
    }
    // An instance may omit "name" because it can take the one from its template.
    return ClosedObject(std::move(properties), json::array({instance ? "template" : "name"}));
}

// An object whose "type" names one of the registered types `accepts` takes, checked against that
// type's definition.
json ChosenByType(const TypeRegistry& registry, bool (*accepts)(const TypeInfo&)) {
    json names = json::array();
    json byType = json::array();
    for (const auto& type : registry.types()) {
        if (!accepts(*type) || type->name.empty()) continue;
        names.push_back(type->name);
        // Each entry constrains only its own type: with types A and B, {"type": "A"} fails B's
        // condition, which then passes, and is checked against A's definition alone. A missing
        // "type" would satisfy every condition, hence "required" below.
        byType.push_back({{"if", {{"properties", {{"type", {{"const", type->name}}}}}}},
                          {"then", DefRef(codec::TypeDefName(*type))}});
    }
    return {{"type", "object"},
            {"required", json::array({"type"})},
            {"properties", {{"type", {{"enum", names}}}}},
            {"allOf", byType}};
}

json ComponentSchema(const TypeRegistry& registry) {
    return ChosenByType(registry, [](const TypeInfo& type) { return type.isComponent; });
}

// Components are keys here, not list entries with a "type", matching how ApplyOverride looks them
// up.
json OverrideSchema(const TypeRegistry& registry) {
    json properties = json::object();
    for (std::string_view key : kOverrideKeys)
        properties[std::string(key)] = KeySchema(key, registry);
    for (const auto& type : registry.types()) {
        if (type->isComponent && !type->name.empty())
            properties[type->name] = DefRef("override." + type->name);
    }
    return ClosedObject(std::move(properties));
}

json AssetFileSchema(const TypeRegistry& registry) {
    return ChosenByType(registry, [](const TypeInfo& type) { return type.isAsset; });
}

// The project file is read by its own loader, which ignores keys it does not know.
json ProjectFileSchema() {
    json strings = codec::ListSchema(codec::StringSchema());
    // Closed, unlike the objects around it, so a misspelled key inside a quality level is refused.
    json level = ClosedObject({{"name", codec::StringSchema()},
                               {"msaa", {{"enum", json::array({0, 2, 4, 8})}}},
                               {"shadows", codec::BoolSchema()}},
                              json::array({"name"}));
    json quality = {{"type", "object"},
                    {"properties",
                     {{"levels", {{"type", "array"}, {"items", level}, {"minItems", 1}}},
                      {"default", {{"type", "integer"}, {"minimum", 0}}}}}};
    json resolution = codec::FloatsSchema(2);
    // Added to the element schema, so zero and negative sizes are refused.
    resolution["items"]["exclusiveMinimum"] = 0;
    // A copy, so the limit of 32, one for each layer number 0 to 31, does not reach "tags".
    json layers = strings;
    layers["maxItems"] = 32;
    return {{"type", "object"},
            {"properties",
             {{"productName", codec::StringSchema()},
              {"companyName", codec::StringSchema()},
              {"version", codec::StringSchema()},
              {"identifier", codec::StringSchema()},
              {"tags", strings},
              {"layers", layers},
              {"input", {{"type", "object"}}},
              {"quality", quality},
              {"referenceResolution", resolution},
              {"orientation", {{"enum", json::array({"landscape", "portrait"})}}}}}};
}

}  // namespace

json ContentSchema(const TypeRegistry& registry) {
    // The type and "override." definitions referred to above have to come from this call, since
    // nothing below adds them.
    json defs = codec::TypeDefinitions(registry);
    // Makes the same choice as BuildObject: the mere presence of "template" turns an object into
    // an instance.
    defs["object"] = IfHas("template", DefRef("instance"), DefRef("plainObject"));
    defs["plainObject"] = ObjectSchema(registry, false);
    defs["instance"] = ObjectSchema(registry, true);
    defs["component"] = ComponentSchema(registry);
    defs["override"] = OverrideSchema(registry);
    defs["file.scene"] =
        ClosedObject({{"objects", codec::ListSchema(DefRef("object"))}}, json::array({"objects"}));
    defs["file.template"] =
        ClosedObject({{"template", DefRef("object")}}, json::array({"template"}));
    defs["file.asset"] = AssetFileSchema(registry);
    defs["file.project"] = ProjectFileSchema();

    json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"title", "Content file: scene, template, settings asset or project file"},
                   {"type", "object"}};
    // The first key found decides: {"template": {…}} has no "objects" and goes to file.template,
    // while a file with both keys is held to file.scene, which refuses "template". A file with
    // none of the three is taken as the project file.
    json byKind = IfHas("objects", DefRef("file.scene"),
                        IfHas("template", DefRef("file.template"),
                              IfHas("type", DefRef("file.asset"), DefRef("file.project"))));
    schema.update(byKind);
    schema["$defs"] = std::move(defs);
    return schema;
}

}  // namespace engine
