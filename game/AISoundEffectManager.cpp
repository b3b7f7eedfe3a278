/*
 * Plays one clip of a list, chosen by index or at random, through the AudioSource looked up on the
 * same object at Start.
 */
#include "game/AISoundEffectManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void AISoundEffectManager::Start() {
    m_audioSource = object().GetComponent<engine::AudioSource>();
}

void AISoundEffectManager::PlayFrom(const Clips& clips, int index) {
    engine::AudioSource* source = m_audioSource.get();
    // Besides skipping silent setups, the empty check protects size() - 1 below, which would wrap
    // round to a huge value.
    if (clips.empty() || !source) return;
    size_t picked = static_cast<size_t>(index);
    // An index outside the list asks for a random clip: with four clips, 2 plays the third, while
    // -1 or 4 picks from 0 to 3, both ends included.
    if (index < 0 || picked >= clips.size())
        picked = std::uniform_int_distribution<size_t>(0, clips.size() - 1)(m_random);
    source->PlayOneShot(clips[picked]);
}

void AISoundEffectManager::Reflect(engine::TypeBuilder<AISoundEffectManager>& type) {
    type.Name("AISoundEffectManager")
        .Field("idleSounds", &AISoundEffectManager::idleSounds)
        .Field("footstepSounds", &AISoundEffectManager::footstepSounds)
        .Field("attackSounds", &AISoundEffectManager::attackSounds)
        .Field("deathSounds", &AISoundEffectManager::deathSounds)
        .Method("PlayIdleSound", &AISoundEffectManager::PlayIdleSound, "index")
        .Method("PlayFootstepSounds", &AISoundEffectManager::PlayFootstepSounds, "index")
        .Method("PlayAttackSound", &AISoundEffectManager::PlayAttackSound, "index")
        .Method("PlayDeathSound", &AISoundEffectManager::PlayDeathSound, "index");
}

}  // namespace game
