/*
 * Computes world poses on demand by walking up the parent chain, with nothing cached, and turns
 * world-space writes into local values through the parent's inverse. A transform is listed among
 * its parent's children or, without a parent, its object is listed among the roots of its scene.
 * SetParent moves it between these lists and then lets the Object react if its active state
 * changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

// Z, then X, then Y: the order a first-person camera expects (roll, pitch, yaw).
glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 radians = glm::radians(degrees);
    // A quaternion product applies its rightmost factor first, hence Z at the end.
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

namespace {

glm::vec3 ToEuler(const glm::quat& rotation) {
    float x, y, z;
    // Takes the angles apart in the same order in which QuatFromEuler puts them together, so they
    // convert back to the same rotation.
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int axis = 0; axis < 3; ++axis) {
        // Negative angles move up by a full turn: -90 becomes 270.
        if (degrees[axis] < 0.0f) degrees[axis] += 360.0f;
    }
    return degrees;
}

}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_localRotation = QuatFromEuler(degrees);
}

glm::mat4 Transform::localMatrix() const {
    // Scales first, then rotates, then moves: with scale 2, no rotation and position (5, 0, 0),
    // the point (1, 0, 0) lands at (7, 0, 0).
    return glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
           glm::scale(glm::mat4(1.0f), m_localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return m_parent ? m_parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent the
    // result is only an approximation.
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const glm::vec3& position) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    m_localRotation = m_parent ? glm::inverse(m_parent->rotation()) * rotation : rotation;
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(point, 1.0f));
}

void Transform::Rotate(const glm::vec3& degrees) {
    m_localRotation = m_localRotation * QuatFromEuler(degrees);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it is.
    if (glm::length(direction) < 1e-6f) return;
    // glm's look-at looks down -Z; objects here face +Z.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->m_parent) at = at->m_parent;
    return *at;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so it counts as its own child; SetParent relies on that to
    // refuse a transform as its own parent.
    for (const Transform* at = this; at; at = at->m_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    } else if (Scene* scene = m_object.scene()) {
        auto& roots = scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &m_object), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform: cannot parent '{}' under its own descendant '{}'", m_object.path(),
                   parent->object().path());
        return;
    }
    // Read while the old parent is still linked, because these values are computed through it.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = m_object.activeInHierarchy();

    // Has to come before the parent and scene change: it uses both to find the list that still
    // holds this transform.
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        m_object.MoveToScene(parent->object().scene());
    } else if (Scene* scene = m_object.scene()) {
        scene->m_roots.push_back(&m_object);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides out the new parent's scale: a world scale of 6 under a parent of scale 2 becomes
        // a local 3.
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        m_localScale = worldScale / parentScale;
    }
    // Comes last, so activation work sees the final parent, scene and pose.
    m_object.HierarchyActivationChanged(wasActive);
}

size_t Transform::GetSiblingIndex() const {
    if (m_parent) {
        const auto& siblings = m_parent->m_children;
        return size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    if (const Scene* scene = m_object.scene()) {
        const auto& roots = scene->GetRootObjects();
        return size_t(std::find(roots.begin(), roots.end(), &m_object) - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts after removal and is capped at the end: moving A in A, B, C to index 5
    // gives B, C, A.
    siblings.insert(siblings.begin() + std::min(index, siblings.size()), this);
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->object().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so a miss below one match goes on to the next.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
