#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "game/NpcRandom.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// An enemy's voice, beside its Animator and AudioSource: the animations' clip events ask for an
// idle, footstep, attack or death sound by index. A valid index plays that clip, any other a
// random one of the list, always as a one-shot so a step never cuts a growl short.
class AISoundEffectManager : public engine::Component {
public:
    using Clips = std::vector<engine::AssetRef<engine::AudioClip>>;
    Clips idleSounds;
    Clips footstepSounds;
    Clips attackSounds;
    Clips deathSounds;

    void PlayIdleSound(int index) { PlayFrom(idleSounds, index); }
    void PlayFootstepSounds(int index) { PlayFrom(footstepSounds, index); }
    void PlayAttackSound(int index) { PlayFrom(attackSounds, index); }
    void PlayDeathSound(int index) { PlayFrom(deathSounds, index); }

    static void Reflect(engine::TypeBuilder<AISoundEffectManager>& type);

protected:
    void Start() override;

private:
    void PlayFrom(const Clips& clips, int index);

    engine::Ref<engine::AudioSource> m_audioSource;
    std::mt19937 m_random = MakeNpcRandom();
};

}  // namespace game
