#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "game/TriggerWithTag.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The designer's trigger volume, on an object with a trigger collider: runs the event lists of
// the entries whose filter a collider passes as it enters or leaves (completing objectives,
// changing the objective text), plays a sound on every entry, and can switch itself off after
// firing: its colliders at once, its object disableDelay later.
class TriggerEvents : public engine::Component {
public:
    // Run once at start.
    engine::EventList OnInit;
    // Evaluated in order; every entry that passes fires.
    std::vector<TriggerWithTag> triggerEventsList;
    bool disableObjectOnTrigger = false;
    float disableDelay = 0.0f;  // [seconds, game time] from firing to deactivating the object
    engine::AssetRef<engine::AudioClip> triggerSound;
    // Null: the object's own audio source, found at start; none means no sound.
    engine::Ref<engine::AudioSource> audioSource;

    static void Reflect(engine::TypeBuilder<TriggerEvents>& type);

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SwitchOff();
    engine::Routine DeactivateAfter(float seconds);

    // Switched off: the exits raised by turning the colliders off are not reported either.
    bool m_switchedOff = false;
};

}  // namespace game
