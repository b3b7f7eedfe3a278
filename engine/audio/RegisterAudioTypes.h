#pragma once

namespace engine {

class TypeRegistry;

// Registers the audio components and the mixer asset with its records.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
