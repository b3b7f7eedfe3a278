/*
 * Passes the listener-wide pause and volume straight to the AudioSystem of the current Runtime.
 * The component stores neither, so its reflected description has a name and no fields.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void AudioListener::Reflect(TypeBuilder<AudioListener>& type) {
    type.Name("AudioListener");
}

bool AudioListener::pause() {
    return Runtime::Get().audio().listenerPaused();
}
void AudioListener::SetPause(bool paused) {
    Runtime::Get().audio().SetListenerPaused(paused);
}
float AudioListener::volume() {
    return Runtime::Get().audio().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    Runtime::Get().audio().SetListenerVolume(volume);
}

}  // namespace engine
