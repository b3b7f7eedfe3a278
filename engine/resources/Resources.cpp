/*
 * Turns a resource path into an asset that is kept and shared. A lookup first asks the cache, then
 * tries each registered extension under the resources folder and hands the first file found to its
 * loader. JSON goes by its top-level key to a template, an animator controller or a settings asset
 * filled through the type registry. Loaders log what is wrong and return null, while a path
 * without a file gives null silently. Only successful loads enter the cache, which owns the
 * assets, so callers hold plain pointers.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk. An empty file succeeds with empty text, as
// only a failed open is reported; `text` is then left untouched.
bool ReadFile(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Creates the asset from the registered type and fills its fields by reflection. The ReadContext
// gathers the file, object and field being read, so one log line can say where reading failed.
std::unique_ptr<Asset> LoadSettingsAsset(Runtime& runtime, const ResourceFile& file,
                                         const nlohmann::json& content) {
    // The const operator[] needs the key to exist; LoadJsonResource has checked that.
    const nlohmann::json& typeName = content["type"];
    TypeRegistry& registry = runtime.types();
    ReadContext context(registry, &runtime.resources(), file.displayName);
    context.fieldPath = "type";
    // A "type" that is not a string takes the same error path as an unknown name, and is printed
    // as raw JSON: {"type": 5} reports '5'.
    const TypeInfo* type =
        typeName.is_string() ? registry.FindByName(typeName.get<std::string>()) : nullptr;
    if (!type || !type->isAsset) {
        context.Fail("no settings asset type '{}'",
                     typeName.is_string() ? typeName.get<std::string>() : typeName.dump());
        Log::Error(context.error());
        return nullptr;
    }
    context.objectPath = type->name;
    context.fieldPath.clear();
    std::unique_ptr<Asset> asset = type->createAsset();
    // Deferred work runs only after every field was read without error. If either step fails, the
    // half-filled asset is dropped with its unique_ptr and never reaches the cache.
    bool read = registry.ReadFields(*type, type->fromAsset(*asset), content, context, {"type"}) &&
                context.RunDeferred();
    if (!read) {
        Log::Error(context.error());
        return nullptr;
    }
    return asset;
}

// A .json resource is a template ({"template": {...}}) or a settings asset ({"type": ...}).
std::unique_ptr<Asset> LoadJsonResource(Runtime& runtime, const ResourceFile& file) {
    std::string text;
    if (!ReadFile(file.file, text)) {
        Log::Error("{}: cannot be read", file.displayName);
        return nullptr;
    }
    nlohmann::json content;
    try {
        content = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("{}: malformed JSON: {}", file.displayName, error.what());
        return nullptr;
    }
    if (content.is_object() && content.contains("template")) {
        // A template must be the file's only key, so {"template": {}, "type": "X"} is refused
        // rather than read as one of the two.
        if (!content["template"].is_object() || content.size() != 1) {
            // Doubled braces are the format string's escape for single ones.
            Log::Error("{} › template: expected {{\"template\": {{one object}}}} and nothing else",
                       file.displayName);
            return nullptr;
        }
        return std::make_unique<Template>(std::move(content["template"]), file.displayName);
    }
    if (content.is_object() && content.contains("type")) {
        // A controller's names are resolved and checked once its fields are read.
        if (content["type"] == "AnimatorController")
            return AnimatorController::Load(runtime, file, content);
        return LoadSettingsAsset(runtime, file, content);
    }
    Log::Error("{}: expected {{\"template\": …}} or {{\"type\": \"SettingsType\", …}}",
               file.displayName);
    return nullptr;
}

std::unique_ptr<Asset> LoadTextResource(Runtime&, const ResourceFile& file) {
    std::string text;
    if (!ReadFile(file.file, text)) {
        Log::Error("{}: cannot be read", file.displayName);
        return nullptr;
    }
    return std::make_unique<TextAsset>(std::move(text));
}

// A path without a slash is its own last segment: "Fader" stays "Fader", and "Prefabs/Fader" gives
// "Fader" too.
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The order here is the lookup order: with both Intro.json and Intro.txt in a folder, "Intro"
// loads the JSON file.
Resources::Resources(Runtime& runtime, std::string contentDir)
    : m_runtime(runtime), m_contentDir(std::move(contentDir)) {
    RegisterLoader(".json", &LoadJsonResource);
    RegisterLoader(".txt", &LoadTextResource);
}

Resources::~Resources() = default;

// Replacing a loader keeps its extension's place in the lookup order, and assets already cached
// stay as they were loaded.
void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    for (auto& [known, existing] : m_loaders) {
        if (known == extension) {
            existing = std::move(loader);
            return;
        }
    }
    m_loaders.emplace_back(extension, std::move(loader));
}

bool Resources::FindFile(const std::string& path, ResourceFile& found,
                         const Loader** loader) const {
    if (m_contentDir.empty() || path.empty()) return false;
    for (const auto& [extension, candidate] : m_loaders) {
        std::string file = resourcesDir() + "/" + path + extension;
        // The error_code overload makes an unreadable path count as not found instead of throwing.
        std::error_code error;
        if (!fs::is_regular_file(file, error)) continue;
        found = {path, file, "resources/" + path + extension};
        // Points into m_loaders, so it holds only until a registration changes that vector.
        if (loader) *loader = &candidate;
        return true;
    }
    return false;
}

Asset* Resources::LoadAsset(const std::string& path) {
    if (auto cached = m_cache.find(path); cached != m_cache.end()) return cached->second.get();
    ResourceFile file;
    const Loader* loader = nullptr;
    if (!FindFile(path, file, &loader)) return nullptr;
    std::unique_ptr<Asset> asset = (*loader)(m_runtime, file);
    // Failures are not cached: each Load of a broken file reports it again.
    if (!asset) return nullptr;
    // Set after the loader returns, so a loader cannot rely on the asset's name or path while it
    // builds it.
    asset->m_path = path;
    asset->m_name = LastSegment(path);
    // Taken before the unique_ptr moves into the map. The asset itself stays in place when the map
    // rehashes, so the pointer remains valid.
    Asset* loaded = asset.get();
    m_cache.emplace(path, std::move(asset));
    return loaded;
}

// Nothing is parsed here, so a malformed file still exists although Load returns null for it.
bool Resources::Exists(const std::string& path) const {
    ResourceFile file;
    return m_cache.count(path) > 0 || FindFile(path, file, nullptr);
}

std::vector<std::string> Resources::ListFolder(const std::string& folder) const {
    std::vector<std::string> paths;
    std::error_code error;
    fs::path dir = folder.empty() ? fs::path(resourcesDir()) : fs::path(resourcesDir()) / folder;
    // With the error_code a missing folder gives an empty list instead of an exception. Subfolders
    // are not entered.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (!entry.is_regular_file()) continue;
        std::string extension = entry.path().extension().string();
        bool known = std::any_of(m_loaders.begin(), m_loaders.end(),
                                 [&](const auto& loader) { return loader.first == extension; });
        if (!known) continue;
        std::string stem = entry.path().stem().string();
        std::string path = folder.empty() ? stem : folder + "/" + stem;
        // Files that differ only by extension share one resource path, so Intro.json and Intro.txt
        // are listed once.
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void Resources::WarnWrongType(const std::string& path, const Asset& asset,
                              const std::type_info& wanted) {
    const TypeInfo* wantedType = m_runtime.types().FindByType(wanted);
    // typeid on a reference to a polymorphic class gives the object's real type, not Asset.
    const TypeInfo* actualType = m_runtime.types().FindByType(typeid(asset));
    Log::Warning("Resources: '{}' is {}, not the {} asked for", path,
                 actualType ? "a " + actualType->name : "another kind of asset",
                 wantedType ? wantedType->name : "type");
}

Resources* CurrentResources() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->resources() : nullptr;
}

}  // namespace engine
