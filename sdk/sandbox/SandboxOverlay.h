#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace sdk {

// One overlay object of the sandbox, built from a template under "Sandbox/" into the persistent
// scene (an ad stays up across a scene change, as on a device) and named so that scripts can tap
// its parts by path. Headless it exists the same, undrawn. Holds a Ref, never the object.
class SandboxOverlay {
public:
    SandboxOverlay() = default;
    // A missing or broken template logs an error naming it and yields an empty object.
    SandboxOverlay(const std::string& templatePath, const std::string& name);

    engine::Object* object() const;
    explicit operator bool() const { return object() != nullptr; }
    // The part at `path` below the root; null after logging when it is missing.
    engine::Object* Part(const std::string& path) const;
    void SetText(const std::string& path, const std::string& text) const;
    void SetActive(bool active) const;
    void SetPartActive(const std::string& path, bool active) const;
    // Runs `action` when the button at `path` is tapped.
    void OnClick(const std::string& path, std::function<void()> action) const;
    void Destroy();

private:
    engine::Ref<engine::Object> m_object;
};

}  // namespace sdk
