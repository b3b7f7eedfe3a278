#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

template <typename T>
class TypeBuilder;

// One bus of a mixer. Its gain multiplies the gains of its parents up to the root.
struct AudioMixerGroup {
    std::string name;
    std::string parent;   // empty for a root ("Master")
    float volume = 1.0f;  // [linear gain, 0…1]

    static void Reflect(TypeBuilder<AudioMixerGroup>& type);
};

// A name under which game code sets the volume of one group.
struct ExposedParameter {
    std::string name;   // "MusicVolume"
    std::string group;  // "Music"

    static void Reflect(TypeBuilder<ExposedParameter>& type);
};

// A mixer asset: groups routed into their parents and exposed volume parameters. Sources pick a
// group as their output; the audio system multiplies the chain of group gains into each voice
// every frame, so SetFloat is heard from the next audio update on. The asset is shared by every
// source that routes into it and keeps its settings for the runtime's life.
class AudioMixer : public Asset {
public:
    static void Reflect(TypeBuilder<AudioMixer>& type);

    // Sets the volume of the parameter's group, clamped to 0…1. Unknown name: false, a warning.
    bool SetFloat(std::string_view parameter, float value);
    // Unknown name: false, `value` untouched.
    bool GetFloat(std::string_view parameter, float& value) const;

    // Product of the group's volume and its parents' [linear gain]. An unknown group logs a
    // warning once and counts as 1, so a misrouted source is still heard.
    float GroupGain(std::string_view group) const;
    bool HasGroup(std::string_view group) const { return FindGroup(group) != nullptr; }

    // Checks names, parents (and cycles) and parameter targets; false after logging an error per
    // problem naming `file`, the entry and the field. Runs by itself on the first query, naming
    // the resource file; a bad parent then ends the chain, a bad parameter is unknown.
    bool Validate(const std::string& file) const;

    // As content files write them.
    std::vector<AudioMixerGroup> groups;
    std::vector<ExposedParameter> exposedParameters;

private:
    const AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerGroup* FindGroup(std::string_view name);
    const ExposedParameter* FindParameter(std::string_view name) const;
    void ValidateOnce() const;
    bool HasCycleFrom(size_t index) const;

    mutable std::vector<std::string> m_warnedGroups;
    mutable bool m_validated = false;
};

}  // namespace engine
