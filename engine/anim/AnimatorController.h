#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/resources/Asset.h"

namespace engine {

class ReadContext;
class Runtime;
struct ResourceFile;
template <typename T>
class TypeBuilder;

// The state machine animators play: parameters, one layer of states with their transitions,
// transitions from any state, and the clips the states play. A resource file
// {"type": "AnimatorController", ...} under content/resources/, shared read-only by every
// Animator that names it; names are resolved to positions once, when the file loads.
class AnimatorController : public Asset {
public:
    static constexpr size_t npos = size_t(-1);

    static void Reflect(TypeBuilder<AnimatorController>& type);
    // The resource loader: reads and builds the file; null after logging "file › field: what"
    // when either fails.
    static std::unique_ptr<Asset> Load(Runtime& runtime, const ResourceFile& file,
                                       const nlohmann::json& content);

    // As content files write them.
    std::vector<AnimatorParameter> parameters;
    std::string entryState;  // empty: the first state
    std::vector<AnimatorState> states;
    // Tried before the current state's own transitions, also during a crossfade.
    std::vector<AnimatorTransition> anyStateTransitions;
    std::vector<AnimationClip> clips;

    // One transform value that some clip drives: what an animator binds to its objects.
    enum class ChannelKind { Position, Rotation, Scale };
    struct Channel {
        std::string path;
        ChannelKind kind;
    };
    const std::vector<Channel>& channels() const { return m_channels; }

    // Checks names, references and values and resolves names to positions; false after failing
    // the context at the offending field.
    bool Build(ReadContext& context);

    size_t entryIndex() const { return m_entry; }
    size_t FindState(std::string_view name) const;
    size_t FindParameter(std::string_view name) const;
    // Null for a state without a clip.
    const AnimationClip* ClipOf(const AnimatorState& state) const;

private:
    bool BuildParameters(ReadContext& context);
    bool BuildClips(ReadContext& context);
    bool BuildStates(ReadContext& context);
    bool BuildTransition(AnimatorTransition& transition, ReadContext& context) const;
    bool BuildCondition(AnimatorCondition& condition, ReadContext& context) const;
    bool AssignChannels(ReadContext& context);

    std::vector<Channel> m_channels;
    size_t m_entry = 0;
};

}  // namespace engine
