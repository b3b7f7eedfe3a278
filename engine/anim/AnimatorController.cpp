/*
 * Turns the JSON of a controller into a checked state machine whose names are resolved to vector
 * positions. Load fills the reflected fields, then Build checks parameters, clips, channels and
 * states in that order, writing the found positions into the states, transitions, conditions and
 * curves themselves. The first failure is recorded in the shared ReadContext and ends the build,
 * so Load logs one error and drops the half-built object. The stored positions hold only while the
 * vectors keep their order and size.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/FailAt.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

using Channel = AnimatorController::Channel;
using ChannelKind = AnimatorController::ChannelKind;

// Euler angles and quaternion rotations map to one kind, so curves written either way for the same
// path share a channel.
ChannelKind KindOf(CurveProperty property) {
    switch (property) {
        case CurveProperty::Position:
            return ChannelKind::Position;
        case CurveProperty::EulerAngles:
        case CurveProperty::Rotation:
            return ChannelKind::Rotation;
        case CurveProperty::Scale:
            break;
    }
    return ChannelKind::Scale;
}

// Whether `mode` can test a parameter of `type`.
bool Fits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using Mode = AnimatorConditionMode;
    using Type = AnimatorParameterType;
    switch (mode) {
        case Mode::If:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::IfNot:
            return type == Type::Bool;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return type == Type::Int;
    }
    // Reached only by a mode outside the enumerators, which then fits no parameter type.
    return false;
}

// Fails at `list[i].name` when a name is empty or taken by an earlier entry.
template <typename T>
bool CheckNames(const std::vector<T>& entries, std::string_view list, ReadContext& context) {
    // Compares each entry with those before it, so the later duplicate is blamed: Run, Idle, Run
    // in states fails at states[2].name.
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string field = fmt::format("{}[{}].name", list, i);
        if (entries[i].name.empty()) return FailAt(context, field, "a name is needed");
        for (size_t j = 0; j < i; ++j) {
            if (entries[j].name == entries[i].name)
                return FailAt(context, field, "'{}' is used twice", entries[i].name);
        }
    }
    return true;
}

// Returns the first match, or npos when there is none. CheckNames has to pass first for that match
// to be the only one.
template <typename T>
size_t IndexByName(const std::vector<T>& entries, std::string_view name) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) return i;
    }
    return AnimatorController::npos;
}

}  // namespace

// The channel list and the entry index are not registered, since Build derives them from these
// fields.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& type) {
    type.Name("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("entryState", &AnimatorController::entryState)
        .Field("states", &AnimatorController::states)
        .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .Field("clips", &AnimatorController::clips);
}

std::unique_ptr<Asset> AnimatorController::Load(Runtime& runtime, const ResourceFile& file,
                                                const nlohmann::json& content) {
    ReadContext context(runtime.types(), &runtime.resources(), file.displayName);
    context.objectPath = "AnimatorController";
    auto controller = std::make_unique<AnimatorController>();
    // The short circuit keeps Build from running on a record that was only partly read; both steps
    // report through the same context, so one log call serves either failure.
    if (!runtime.types().ReadRecord(content, *controller, context) || !controller->Build(context)) {
        Log::Error(context.error());
        return nullptr;
    }
    return controller;
}

// Each step runs only if the one before succeeded. States come last because their clips and
// conditions are looked up by name, which needs the clip and parameter names to be known as
// unique.
bool AnimatorController::Build(ReadContext& context) {
    return BuildParameters(context) && BuildClips(context) && AssignChannels(context) &&
           BuildStates(context);
}

bool AnimatorController::BuildParameters(ReadContext& context) {
    return CheckNames(parameters, "parameters", context);
}

bool AnimatorController::BuildClips(ReadContext& context) {
    if (!CheckNames(clips, "clips", context)) return false;
    for (size_t i = 0; i < clips.size(); ++i) {
        FieldScope field(context, fmt::format("clips[{}]", i));
        if (!clips[i].Build(context)) return false;
    }
    return true;
}

bool AnimatorController::BuildStates(ReadContext& context) {
    if (states.empty()) return FailAt(context, "states", "a controller needs at least one state");
    if (!CheckNames(states, "states", context)) return false;
    // Position 0 is valid here because an empty state list has already failed above.
    m_entry = entryState.empty() ? 0 : FindState(entryState);
    if (m_entry == npos) return FailAt(context, "entryState", "no state '{}'", entryState);
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = states[i];
        FieldScope field(context, fmt::format("states[{}]", i));
        state.clipIndex =
            state.clip.empty() ? AnimatorState::kNoClip : IndexByName(clips, state.clip);
        // The name is tested as well as the index, because a state without a clip is allowed and
        // must not be reported as a missing one.
        if (!state.clip.empty() && state.clipIndex == npos)
            return FailAt(context, ".clip", "no clip '{}'", state.clip);
        if (state.speed < 0.0f) return FailAt(context, ".speed", "must not be negative");
        for (size_t t = 0; t < state.transitions.size(); ++t) {
            // Scopes nest, so each inner piece starts with a dot to continue the outer one, as in
            // states[2].transitions[0].conditions[1].mode.
            FieldScope at(context, fmt::format(".transitions[{}]", t));
            if (!BuildTransition(state.transitions[t], context)) return false;
        }
    }
    for (size_t t = 0; t < anyStateTransitions.size(); ++t) {
        FieldScope at(context, fmt::format("anyStateTransitions[{}]", t));
        if (!BuildTransition(anyStateTransitions[t], context)) return false;
    }
    return true;
}

bool AnimatorController::BuildTransition(AnimatorTransition& transition,
                                         ReadContext& context) const {
    // The search covers the whole state list, so a transition may lead to a state listed later or
    // back to its own.
    transition.destinationIndex = FindState(transition.destination);
    if (transition.destinationIndex == npos)
        return FailAt(context, ".destination", "no state '{}'", transition.destination);
    // With neither an exit time nor a condition, nothing would determine when the transition is
    // due.
    if (!transition.hasExitTime && transition.conditions.empty())
        return FailAt(context, ".conditions", "a transition without exit time needs a condition");
    // There is no upper bound: an exit time of 1.5 passes, as does 0.
    if (transition.exitTime < 0.0f) return FailAt(context, ".exitTime", "must not be negative");
    if (transition.duration < 0.0f) return FailAt(context, ".duration", "must not be negative");
    for (size_t c = 0; c < transition.conditions.size(); ++c) {
        FieldScope at(context, fmt::format(".conditions[{}]", c));
        if (!BuildCondition(transition.conditions[c], context)) return false;
    }
    return true;
}

bool AnimatorController::BuildCondition(AnimatorCondition& condition, ReadContext& context) const {
    condition.parameterIndex = FindParameter(condition.parameter);
    if (condition.parameterIndex == npos)
        return FailAt(context, ".parameter", "no parameter '{}'", condition.parameter);
    // Indexing is valid only after the npos check above; the type then decides which modes are
    // allowed.
    AnimatorParameterType type = parameters[condition.parameterIndex].type;
    if (!Fits(condition.mode, type))
        return FailAt(context, ".mode", "{} cannot test the {} parameter '{}'",
                      EnumName(condition.mode), EnumName(type), condition.parameter);
    return true;
}

// Gives each distinct pair of path and kind one position in m_channels, shared by all clips. If
// clip 0 drives the position and rotation of Hips, they become channels 0 and 1, and a rotation
// curve for Hips in clip 1 reuses channel 1.
bool AnimatorController::AssignChannels(ReadContext& context) {
    m_channels.clear();
    for (size_t c = 0; c < clips.size(); ++c) {
        // Starts empty for each clip, so two clips may drive the same channel but two curves of
        // one clip may not.
        std::vector<size_t> driven;
        for (size_t i = 0; i < clips[c].curves.size(); ++i) {
            TransformCurve& curve = clips[c].curves[i];
            Channel wanted{curve.path, KindOf(curve.property)};
            auto same = [&](const Channel& known) {
                return known.path == wanted.path && known.kind == wanted.kind;
            };
            auto found = std::find_if(m_channels.begin(), m_channels.end(), same);
            // Taken before the push_back, which may invalidate the iterator. When nothing matched,
            // the distance equals the current size, which is exactly where the new channel lands.
            curve.channel = size_t(found - m_channels.begin());
            if (found == m_channels.end()) m_channels.push_back(std::move(wanted));
            // Euler and quaternion curves for one path collide here too, because both have the
            // rotation kind.
            if (std::find(driven.begin(), driven.end(), curve.channel) != driven.end())
                return FailAt(context, fmt::format("clips[{}].curves[{}].property", c, i),
                              "another curve of this clip drives the same value of '{}'",
                              curve.path);
            driven.push_back(curve.channel);
        }
    }
    return true;
}

size_t AnimatorController::FindState(std::string_view name) const {
    return IndexByName(states, name);
}

size_t AnimatorController::FindParameter(std::string_view name) const {
    return IndexByName(parameters, name);
}

// The pointer refers into the clips vector, so it stays valid only while that vector is not
// resized and the controller lives.
const AnimationClip* AnimatorController::ClipOf(const AnimatorState& state) const {
    return state.clipIndex == AnimatorState::kNoClip ? nullptr : &clips[state.clipIndex];
}

}  // namespace engine
