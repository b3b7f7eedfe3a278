#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Euler angles in degrees, applied Z, then X, then Y, as a rotation.
glm::quat QuatFromEuler(const glm::vec3& degrees);

class Object;

// Position, rotation and scale of an object relative to its parent, and the hierarchy itself.
// Every Object owns exactly one; parents and children are the owning objects' transforms.
class Transform {
public:
    explicit Transform(Object& owner) : m_object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return m_object; }

    glm::vec3 localPosition() const { return m_localPosition; }
    glm::quat localRotation() const { return m_localRotation; }
    glm::vec3 localScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& position) { m_localPosition = position; }
    void SetLocalRotation(const glm::quat& rotation) { m_localRotation = rotation; }
    void SetLocalScale(const glm::vec3& scale) { m_localScale = scale; }
    // Euler angles in degrees, applied Z, then X, then Y.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;

    void Translate(const glm::vec3& delta) { m_localPosition += delta; }
    // Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(const glm::vec3& degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return m_parent; }
    Transform& root();
    // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    // A null parent makes the object a root of its scene. Parenting into its own subtree is
    // refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_children.size(); }
    Transform& GetChild(size_t index) const { return *m_children[index]; }
    const std::vector<Transform*>& children() const { return m_children; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Finds a descendant by a "Child/Grandchild" path of names; null when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Object;
    friend class Runtime;
    void DetachFromParent();
    // Empties the child list for a subtree that is destroyed as a whole: the children keep their
    // parent while their hooks run, and freeing them then costs no search of the parent's list.
    std::vector<Transform*> ReleaseChildren() { return std::exchange(m_children, {}); }

    Object& m_object;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
};

}  // namespace engine
