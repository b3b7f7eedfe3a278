/*
 * Wraps one engine object built from a template and lets the ad overlays change its parts by path.
 * The object is held through a Ref and looked up again on each call, so the calls do nothing once
 * it is gone. The owner must call Destroy, since this class has no destructor that does so.
 */
#include "sdk/sandbox/SandboxOverlay.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sdk {

SandboxOverlay::SandboxOverlay(const std::string& templatePath, const std::string& name) {
    engine::Runtime& runtime = engine::Runtime::Get();
    const engine::Template* source = runtime.resources().Load<engine::Template>(templatePath);
    if (!source) engine::Log::Error("Sandbox: overlay template '{}' is missing", templatePath);
    // Without the template a bare object stands in under the same name; the overlay then tests
    // true, but its parts are not found.
    engine::Object& root = source ? engine::Instantiate(*source) : runtime.CreateObject(name);
    root.SetName(name);
    runtime.DontDestroyOnLoad(root);
    m_object = root.ref();
}

engine::Object* SandboxOverlay::object() const {
    return m_object.get();
}

engine::Object* SandboxOverlay::Part(const std::string& path) const {
    engine::Object* root = object();
    engine::Transform* part = root ? root->transform().Find(path) : nullptr;
    // Only a missing part under a living root is logged; calls on a destroyed overlay stay quiet.
    if (root && !part)
        engine::Log::Error("Sandbox: overlay '{}' has no part '{}'", root->name(), path);
    return part ? &part->object() : nullptr;
}

void SandboxOverlay::SetText(const std::string& path, const std::string& text) const {
    engine::Object* part = Part(path);
    if (auto* label = part ? part->GetComponentInChildren<engine::Text>(true) : nullptr)
        label->text = text;
}

void SandboxOverlay::SetActive(bool active) const {
    if (engine::Object* root = object()) root->SetActive(active);
}

void SandboxOverlay::SetPartActive(const std::string& path, bool active) const {
    if (engine::Object* part = Part(path)) part->SetActive(active);
}

void SandboxOverlay::OnClick(const std::string& path, std::function<void()> action) const {
    engine::Object* part = Part(path);
    // The Button must sit on the part itself, whereas SetText also accepts a Text among its
    // children.
    if (auto* button = part ? part->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(action));
}

void SandboxOverlay::Destroy() {
    if (engine::Object* root = object()) engine::Destroy(*root);
    // Clearing the Ref makes the overlay test false at once, and a second Destroy, such as from an
    // owner's destructor after Dismiss, finds nothing to do.
    m_object = {};
}

}  // namespace sdk
