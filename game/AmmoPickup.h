#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "game/IInteractable.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// Rounds lying in the level: using it adds ammoAmount to the reserve of the weapon the player
// holds (no other weapon), plays pickedupSound and removes the pick-up once the sound had time.
class AmmoPickup : public engine::Component, public IInteractable {
public:
    int32_t ammoAmount = 30;
    engine::AssetRef<engine::AudioClip> pickedupSound;

    // Once: a press while the pick-up waits to be removed adds nothing more.
    void Interact() override;

    static void Reflect(engine::TypeBuilder<AmmoPickup>& type);

protected:
    void Start() override;

private:
    engine::Ref<engine::AudioSource> m_audioSource;
    bool m_used = false;
};

}  // namespace game
