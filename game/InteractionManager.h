#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Object;
}

namespace game {

class IInteractable;
class InputExtended;

// The player's use of things, on the player object: every frame a ray from the camera finds
// what the player looks at within detectionRange; while that is interactable the interact
// button shows, and the interact signal of InputExtended calls its Interact().
class InteractionManager : public engine::Component {
public:
    float detectionRange = 3.0f;  // [m]
    int detectableLayers = engine::Physics::kDefaultRaycastLayers;
    // Marks an object as interactable even without an IInteractable (it shows the button only).
    std::string interactableTag = "Interactable";
    // The view the ray leaves from, along its forward direction; null: this object.
    engine::Ref<engine::Object> camera;
    // Shown while something interactable is in range; null: none.
    engine::Ref<engine::Object> interactButton;

    static void Reflect(engine::TypeBuilder<InteractionManager>& type);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Object* LookedAt() const;
    void ShowButton(bool shown);

    engine::Ref<InputExtended> m_input;
};

// The IInteractable of `object`, else the nearest one above it; null when there is none.
IInteractable* InteractableOf(engine::Object& object);

}  // namespace game
