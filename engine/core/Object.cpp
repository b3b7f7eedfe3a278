/*
 * Works out an object's active state and path by walking up its Transform's parents, and passes
 * activation changes and new components on to the Runtime. SetActive and Transform::SetParent both
 * read activeInHierarchy before their change and hand it to HierarchyActivationChanged, which
 * calls the Runtime only if the state really differs.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Object::Object(Runtime& runtime, std::string name) : m_runtime(runtime), m_name(std::move(name)) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Object '{}': layer {} is outside 0…31", path(), layer);
        return;
    }
    m_layer = layer;
}

bool Object::activeInHierarchy() const {
    for (const Transform* at = &m_transform; at; at = at->parent()) {
        if (!at->object().m_activeSelf) return false;
    }
    return true;
}

void Object::SetActive(bool active) {
    if (active == m_activeSelf) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // no subtree call follows.
    bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    HierarchyActivationChanged(wasActive);
}

void Object::HierarchyActivationChanged(bool wasActiveInHierarchy) {
    bool isActive = activeInHierarchy();
    if (isActive == wasActiveInHierarchy) return;
    if (isActive) {
        m_runtime.ActivateSubtree(*this);
    } else {
        m_runtime.DeactivateSubtree(*this);
    }
}

std::string Object::path() const {
    std::string result = m_name;
    for (const Transform* at = m_transform.parent(); at; at = at->parent())
        result = at->object().name() + "/" + result;
    return result;
}

void Object::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    component->m_object = this;
    component->m_frameHooks = frameHooks;
    Component& attached = *component;
    m_components.push_back(std::move(component));
    // Registered last, once the component has its owner and frame hooks and this object owns it.
    m_runtime.Register(attached);
}

void Object::MoveToScene(Scene* scene) {
    m_scene = scene;
    for (Transform* child : m_transform.children()) child->object().MoveToScene(scene);
}

}  // namespace engine
