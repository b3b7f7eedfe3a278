/*
 * Turns start-up, use and a delayed follow-up into event lists. Interact does not start the delay
 * itself: InteractedWithDelay has to be bound to an event or called.
 */
#include "game/GeneralInteractable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void GeneralInteractable::Awake() {
    // Looked up once here, so Interact keeps using this source; without one it still runs its
    // events, silently.
    m_audioSource = object().GetComponent<engine::AudioSource>();
}

void GeneralInteractable::Start() {
    OnInit.Invoke();
}

void GeneralInteractable::Interact() {
    OnInteracted.Invoke();
    if (engine::AudioSource* source = m_audioSource.get(); source && interactionSound)
        source->PlayOneShot(interactionSound);
}

void GeneralInteractable::InteractedWithDelay() {
    // The callback holds a Ref instead of a bare this, so when the delay ends it can tell whether
    // the component still exists and skip the events if not.
    engine::Ref<GeneralInteractable> self(this);
    Invoke(
        [self] {
            if (GeneralInteractable* live = self.get()) live->OnInteractedWithDelay.Invoke();
        },
        delayTime);
}

void GeneralInteractable::Reflect(engine::TypeBuilder<GeneralInteractable>& type) {
    type.Name("GeneralInteractable")
        .Field("OnInit", &GeneralInteractable::OnInit)
        .Field("OnInteracted", &GeneralInteractable::OnInteracted)
        .Field("OnInteractedWithDelay", &GeneralInteractable::OnInteractedWithDelay)
        .Field("delayTime", &GeneralInteractable::delayTime)
        .Field("interactionSound", &GeneralInteractable::interactionSound)
        .Method("Interact", &GeneralInteractable::Interact)
        .Method("InteractedWithDelay", &GeneralInteractable::InteractedWithDelay);
}

}  // namespace game
