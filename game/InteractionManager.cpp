/*
 * Each frame casts one ray, resolves the hit object to something usable, sets the button's
 * visibility and then passes on the interact press. Nothing about the target is kept between
 * frames, so looking away takes effect at the next Update.
 */
#include "game/InteractionManager.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/IInteractable.h"
#include "game/InputExtended.h"

namespace game {

IInteractable* InteractableOf(engine::Object& object) {
    return object.GetComponentInParent<IInteractable>();
}

void InteractionManager::Start() {
    m_input = object().GetComponent<InputExtended>();
}

void InteractionManager::Update() {
    engine::Object* target = LookedAt();
    IInteractable* interactable = target ? InteractableOf(*target) : nullptr;
    // The tag is compared on the hit object alone, while the IInteractable may sit on a parent.
    bool shown = interactable || (target && target->CompareTag(interactableTag));
    ShowButton(shown);
    InputExtended* input = m_input.get();
    // Runs last because Interact may destroy the target, as a health pick-up does. Without an
    // InputExtended the button still shows but presses do nothing.
    if (interactable && input && input->interact) interactable->Interact();
}

engine::Object* InteractionManager::LookedAt() const {
    const engine::Transform& view = camera ? camera->transform() : transform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(view.position(), view.forward(), hit, detectionRange,
                                  detectableLayers))
        return nullptr;
    return hit.object;
}

void InteractionManager::ShowButton(bool shown) {
    // Comparing with activeSelf first limits SetActive to real changes instead of a call every
    // frame.
    if (engine::Object* button = interactButton.get(); button && button->activeSelf() != shown)
        button->SetActive(shown);
}

void InteractionManager::Reflect(engine::TypeBuilder<InteractionManager>& type) {
    type.Name("InteractionManager")
        .Field("detectionRange", &InteractionManager::detectionRange)
        .Field("detectableLayers", &InteractionManager::detectableLayers)
        .Field("interactableTag", &InteractionManager::interactableTag)
        .Field("camera", &InteractionManager::camera)
        .Field("interactButton", &InteractionManager::interactButton);
}

}  // namespace game
