#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;
class Scene;

// A named node of a scene: tag, layer, active flag, a Transform and components. Created and
// destroyed only through the Runtime; code keeps Ref<Object>, never the pointer.
class Object final : public Instance {
public:
    ~Object() override;

    Runtime& runtime() const { return m_runtime; }
    Ref<Object> ref() { return Ref<Object>(this); }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    // Layer 0…31; names come from the project file.
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Deactivating runs OnDisable and ends the routines and invokes of the whole subtree;
    // activating wakes components that never woke (Awake) and enables them (OnEnable).
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    // "Root/Child/Name" from the scene root down to this object.
    std::string path() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), Component::FrameHooksOf<T>());
        return added;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match) return match;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match) found.push_back(match);
        }
        return found;
    }
    // Searches this object, then its descendants depth-first; inactive ones only on request.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : m_transform.children()) {
            if (T* found = child->object().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* at = &m_transform; at; at = at->parent()) {
            if (T* found = at->object().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Runtime;
    Object(Runtime& runtime, std::string name);

    void Attach(std::unique_ptr<Component> component, uint8_t frameHooks);
    // Sets the scene of this object and its subtree (re-parenting across scenes).
    void MoveToScene(Scene* scene);
    // Runs the activation hooks when re-parenting changed whether the subtree is active.
    void HierarchyActivationChanged(bool wasActiveInHierarchy);
    friend class Transform;
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* own : GetComponents<T>()) found.push_back(own);
        for (Transform* child : m_transform.children())
            child->object().CollectInChildren(found, includeInactive);
    }

    Runtime& m_runtime;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    Transform m_transform{*this};
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    size_t m_storeIndex = 0;  // position in the runtime's object store
};

}  // namespace engine
