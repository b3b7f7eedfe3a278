#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "game/IInteractable.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// A designer-wired thing to use (a switch, a terminal, a valve): its event lists say what using
// it does, typically completing an objective through the kit's hook.
class GeneralInteractable : public engine::Component, public IInteractable {
public:
    engine::EventList OnInit;
    engine::EventList OnInteracted;
    engine::EventList OnInteractedWithDelay;
    float delayTime = 0.0f;  // [seconds, game time] before OnInteractedWithDelay
    engine::AssetRef<engine::AudioClip> interactionSound;

    // Runs OnInteracted, then plays interactionSound on the object's AudioSource, if any.
    void Interact() override;
    // Runs OnInteractedWithDelay delayTime later (bind it to OnInteracted or another event).
    void InteractedWithDelay();

    static void Reflect(engine::TypeBuilder<GeneralInteractable>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::AudioSource> m_audioSource;
};

}  // namespace game
