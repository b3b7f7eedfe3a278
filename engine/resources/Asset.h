#pragma once

#include <string>

namespace engine {

// Base of everything Resources loads and caches: templates, settings assets, text, and the
// textures, clips and videos of later layers. Resources owns each asset for the runtime's life.
class Asset {
public:
    virtual ~Asset() = default;
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    // Last segment of the path: "Fader" for "Prefabs/Fader".
    const std::string& name() const { return m_name; }
    // Resource path without extension, as passed to Resources::Load.
    const std::string& path() const { return m_path; }

private:
    friend class Resources;
    std::string m_name;
    std::string m_path;
};

}  // namespace engine
