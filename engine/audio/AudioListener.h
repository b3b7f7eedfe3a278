#pragma once

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

// The ears of the scene, usually on the main camera. The listener-wide pause and volume apply to
// every source whether or not a listener component exists; they belong to the current runtime's
// AudioSystem, so a fresh runtime starts unpaused at full volume.
class AudioListener : public Component {
public:
    static void Reflect(TypeBuilder<AudioListener>& type);

    // While true, every source not marked ignoreListenerPause holds where it is.
    static bool pause();
    static void SetPause(bool paused);
    // [linear gain, 0…1] applied to every source.
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
