#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class Runtime;

// What a loader gets: the resource path and the file found for it.
struct ResourceFile {
    std::string path;         // "Prefabs/Fader"
    std::string file;         // absolute or content-relative file to open
    std::string displayName;  // "resources/Prefabs/Fader.json", for error lines
};

// Loads the resources under <contentDir>/resources/ by path without extension and keeps each for
// the runtime's life, so a second Load returns the same asset. Loaders are chosen by file
// extension; the engine brings ".json" (templates and settings assets) and ".txt", and later
// layers register theirs (".png", ".wav", ...).
class Resources {
public:
    // Returns the asset, or null after logging an error naming the file when it is malformed.
    using Loader = std::function<std::unique_ptr<Asset>(Runtime&, const ResourceFile&)>;

    Resources(Runtime& runtime, std::string contentDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::string& contentDir() const { return m_contentDir; }
    std::string resourcesDir() const { return m_contentDir + "/resources"; }

    // Extensions are tried in registration order when a path is looked up; a second loader for
    // an extension replaces the first.
    void RegisterLoader(const std::string& extension, Loader loader);

    // The asset at `path` when it exists and is a T. Absent: null, nothing logged (callers
    // decide). Malformed: null, an error logged. Another type: null, a warning logged.
    template <typename T>
    T* Load(const std::string& path) {
        Asset* asset = LoadAsset(path);
        if (!asset) return nullptr;
        if (T* typed = dynamic_cast<T*>(asset)) return typed;
        WarnWrongType(path, *asset, typeid(T));
        return nullptr;
    }
    // The asset at `path` whatever its type.
    Asset* LoadAsset(const std::string& path);
    // Every asset of type T directly in `folder` ("" for the root), in file-name order.
    template <typename T>
    std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> found;
        for (const std::string& path : ListFolder(folder)) {
            Asset* asset = LoadAsset(path);
            if (T* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
        }
        return found;
    }
    bool Exists(const std::string& path) const;
    // Resource paths of the loadable files directly in `folder`.
    std::vector<std::string> ListFolder(const std::string& folder) const;

private:
    // The file for `path` with the first registered extension that exists.
    bool FindFile(const std::string& path, ResourceFile& found, const Loader** loader) const;
    void WarnWrongType(const std::string& path, const Asset& asset, const std::type_info& wanted);

    Runtime& m_runtime;
    std::string m_contentDir;
    std::vector<std::pair<std::string, Loader>> m_loaders;
    std::unordered_map<std::string, std::unique_ptr<Asset>> m_cache;
};

// The resources of the current runtime; null when there is none.
Resources* CurrentResources();

}  // namespace engine
