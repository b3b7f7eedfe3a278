/*
 * Hands the mixer's two record types, the mixer asset, and the source and listener components to
 * the type registry in a single call.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioMixerGroup>();
    registry.Register<ExposedParameter>();
    registry.Register<AudioMixer>();
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

}  // namespace engine
