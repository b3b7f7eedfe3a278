/*
 * Works out how loud a mixer group plays and lets game code change group volumes through exposed
 * parameter names. Parameters, groups and parents are linked by name and looked up on each call,
 * so a volume set by SetFloat counts in the next GroupGain. The first SetFloat, GetFloat or
 * GroupGain also checks the whole mixer and logs its mistakes, but the call carries on whatever
 * the check finds.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>& type) {
    type.Name("AudioMixerGroup")
        .Field("name", &AudioMixerGroup::name)
        .Field("parent", &AudioMixerGroup::parent)
        .Field("volume", &AudioMixerGroup::volume);
}

void ExposedParameter::Reflect(TypeBuilder<ExposedParameter>& type) {
    type.Name("ExposedParameter")
        .Field("name", &ExposedParameter::name)
        .Field("group", &ExposedParameter::group);
}

void AudioMixer::Reflect(TypeBuilder<AudioMixer>& type) {
    type.Name("AudioMixer")
        .Field("groups", &AudioMixer::groups)
        .Field("exposedParameters", &AudioMixer::exposedParameters);
}

// The name leads to an ExposedParameter, whose group name leads to the group; a break at either
// step returns false. A value of 1.5 is stored as 1.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    ValidateOnce();
    const ExposedParameter* exposed = FindParameter(parameter);
    AudioMixerGroup* target = exposed ? FindGroup(exposed->group) : nullptr;
    if (!target) {
        Log::Warning("AudioMixer '{}': no exposed parameter '{}'", path(), parameter);
        return false;
    }
    target->volume = std::clamp(value, 0.0f, 1.0f);
    return true;
}

// An unknown parameter is not logged here, and value keeps what it held.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    ValidateOnce();
    const ExposedParameter* exposed = FindParameter(parameter);
    const AudioMixerGroup* target = exposed ? FindGroup(exposed->group) : nullptr;
    if (!target) return false;
    value = target->volume;
    return true;
}

// Multiplies the volumes from the group up to its root: 0.8 under a parent of 0.5 gives 0.4. A
// parent name that matches no group ends the chain there.
float AudioMixer::GroupGain(std::string_view group) const {
    ValidateOnce();
    const AudioMixerGroup* at = FindGroup(group);
    if (!at) {
        // Remembers the names already reported, so repeated calls warn once for each unknown
        // group.
        if (std::find(m_warnedGroups.begin(), m_warnedGroups.end(), group) ==
            m_warnedGroups.end()) {
            m_warnedGroups.emplace_back(group);
            Log::Warning("AudioMixer '{}': no group '{}'; its sources play unmixed", path(), group);
        }
        return 1.0f;
    }
    float gain = 1.0f;
    // Each group counts once, so a cycle left in a bad file ends the chain instead of a frame.
    std::vector<const AudioMixerGroup*> seen;
    while (at && std::find(seen.begin(), seen.end(), at) == seen.end()) {
        seen.push_back(at);
        gain *= std::clamp(at->volume, 0.0f, 1.0f);
        at = at->parent.empty() ? nullptr : FindGroup(at->parent);
    }
    return gain;
}

bool AudioMixer::Validate(const std::string& file) const {
    bool valid = true;
    // Logs and carries on, so one pass can report several problems.
    auto fail = [&](std::string_view list, size_t index, std::string_view field,
                    const std::string& problem) {
        Log::Error("{} › {}[{}].{}: {}", file, list, index, field, problem);
        valid = false;
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        const AudioMixerGroup& group = groups[i];
        // FindGroup returns the first match, so of two groups with the same name only the second
        // is reported.
        if (group.name.empty())
            fail("groups", i, "name", "a group needs a name");
        else if (FindGroup(group.name) != &group)
            fail("groups", i, "name", "'" + group.name + "' is used twice");
        if (!group.parent.empty() && !FindGroup(group.parent))
            fail("groups", i, "parent", "no group '" + group.parent + "'");
        else if (HasCycleFrom(i))
            fail("groups", i, "parent", "'" + group.name + "' is routed into itself");
    }
    for (size_t i = 0; i < exposedParameters.size(); ++i) {
        const ExposedParameter& parameter = exposedParameters[i];
        if (!FindGroup(parameter.group))
            fail("exposedParameters", i, "group", "no group '" + parameter.group + "'");
    }
    return valid;
}

void AudioMixer::ValidateOnce() const {
    if (m_validated) return;
    // Set whatever the result of the check, so its errors are logged once; groups changed later
    // are not checked again from here.
    m_validated = true;
    Validate(path().empty() ? "AudioMixer" : "resources/" + path() + ".json");
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
    // as_const picks the const overload; a plain call would choose this one again and never end.
    // Casting const away is allowed because this object is not const.
    return const_cast<AudioMixerGroup*>(std::as_const(*this).FindGroup(name));
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const AudioMixerGroup& group : groups) {
        if (group.name == name) return &group;
    }
    return nullptr;
}

const ExposedParameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const ExposedParameter& parameter : exposedParameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

// Follows parents for at most as many steps as there are groups. With A routed to B, B to C and C
// to B, the walk from A never comes back to A and gives false; the walks from B and C each find
// the loop.
bool AudioMixer::HasCycleFrom(size_t index) const {
    const AudioMixerGroup* at = &groups[index];
    for (size_t steps = 0; steps < groups.size(); ++steps) {
        at = at->parent.empty() ? nullptr : FindGroup(at->parent);
        if (!at) return false;
        if (at == &groups[index]) return true;
    }
    return false;
}

}  // namespace engine
