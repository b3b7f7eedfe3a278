#pragma once

#include <string>

#include "engine/resources/Resources.h"

namespace engine {

// A field naming a resource by path ("Prefabs/Fader"). Scene loads check that the resource
// exists; the asset itself is loaded on first use, through the current runtime's cache.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    bool empty() const { return m_path.empty(); }
    // Null when empty, missing, or not a T (the last logs a warning).
    T* get() const {
        if (m_path.empty()) return nullptr;
        Resources* resources = CurrentResources();
        return resources ? resources->Load<T>(m_path) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    std::string m_path;
};

}  // namespace engine
