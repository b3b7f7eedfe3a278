/*
 * Runs the designer's event lists as colliders pass through the volume. The enter and exit
 * callbacks both test m_switchedOff first, then walk the same list in order and call SwitchOff
 * after each match. SwitchOff sets that flag, turns the trigger colliders off and starts the
 * routine that deactivates the object after the delay.
 */
#include "game/TriggerEvents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void TriggerEvents::Start() {
    // The lookup comes before OnInit, so listeners of that event already find audioSource filled
    // in if the object has one.
    if (!audioSource) audioSource = object().GetComponent<engine::AudioSource>();
    OnInit.Invoke();
}

void TriggerEvents::OnTriggerEnter(engine::Collider& other) {
    if (m_switchedOff) return;
    for (const TriggerWithTag& entry : triggerEventsList) {
        if (!entry.PassesOnEnter(other.object())) continue;
        entry.OnTriggerEnter.Invoke();
        SwitchOff();
    }
    // Reached whether or not an entry passed, and also in the very call that switched the volume
    // off.
    engine::AudioSource* source = audioSource.get();
    if (source && !triggerSound.empty()) source->PlayOneShot(triggerSound);
}

void TriggerEvents::OnTriggerExit(engine::Collider& other) {
    if (m_switchedOff) return;
    for (const TriggerWithTag& entry : triggerEventsList) {
        if (!entry.PassesOnExit(other.object())) continue;
        entry.OnTriggerExit.Invoke();
        SwitchOff();
    }
}

// Every entry of the call that switches the volume off still fires; later calls do not.
void TriggerEvents::SwitchOff() {
    if (!disableObjectOnTrigger || m_switchedOff) return;
    // Set before the colliders go off, so that exits raised by this return early; it also keeps a
    // second match from starting a second routine.
    m_switchedOff = true;
    for (engine::Collider* collider : object().GetComponents<engine::Collider>())
        if (collider->isTrigger) collider->SetEnabled(false);
    StartRoutine(DeactivateAfter(disableDelay));
}

engine::Routine TriggerEvents::DeactivateAfter(float seconds) {
    co_await engine::Wait(seconds);
    object().SetActive(false);
}

void TriggerEvents::Reflect(engine::TypeBuilder<TriggerEvents>& type) {
    type.Name("TriggerEvents")
        .Field("OnInit", &TriggerEvents::OnInit)
        .Field("triggerEventsList", &TriggerEvents::triggerEventsList)
        .Field("disableObjectOnTrigger", &TriggerEvents::disableObjectOnTrigger)
        .Field("disableDelay", &TriggerEvents::disableDelay)
        .Field("triggerSound", &TriggerEvents::triggerSound)
        .Field("audioSource", &TriggerEvents::audioSource);
}

}  // namespace game
