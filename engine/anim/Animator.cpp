/*
 * Plays an AnimatorController on an object: it keeps the parameter values, moves between states,
 * calls clip events and writes the blended pose. Advance is the frame step and its order matters:
 * clocks move, events fire, transitions are judged, and the pose is written last so that it shows
 * the state just chosen. m_current is the state playing and m_next the one fading in, which is
 * empty outside a crossfade. The setters, Play and Advance first call EnsureBound, which rebuilds
 * all of this when the controller's path changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

using ChannelKind = AnimatorController::ChannelKind;

// Critically damped spring towards `target`: reaches it in about `smoothTime` without
// overshooting (the closed form of Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float step) {
    // smoothTime must be above 0; SetFloat handles the other values before calling.
    float omega = 2.0f / smoothTime;
    float x = omega * step;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * step;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the result has reached or crossed the target from the side it started on. Snapping
    // there and clearing the velocity keeps the next call from swinging past.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

// Every parameter type is carried as one number: booleans become 0 or 1, and a trigger starts
// unset at 0.
double DefaultOf(const AnimatorParameter& parameter) {
    switch (parameter.type) {
        case AnimatorParameterType::Float:
            return parameter.defaultFloat;
        case AnimatorParameterType::Int:
            return parameter.defaultInt;
        case AnimatorParameterType::Bool:
            return parameter.defaultBool ? 1.0 : 0.0;
        case AnimatorParameterType::Trigger:
            break;
    }
    return 0.0;
}

// All channel kinds share a vec4, so sampling and blending need no separate paths; position and
// scale leave w at 0.
glm::vec4 Read(const Transform& transform, ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Position:
            return glm::vec4(transform.localPosition(), 0.0f);
        case ChannelKind::Rotation:
            return XyzwFromQuat(transform.localRotation());
        case ChannelKind::Scale:
            break;
    }
    return glm::vec4(transform.localScale(), 0.0f);
}

void Write(Transform& transform, ChannelKind kind, const glm::vec4& value) {
    switch (kind) {
        case ChannelKind::Position:
            transform.SetLocalPosition(glm::vec3(value));
            return;
        case ChannelKind::Rotation:
            // Loading checks only how many numbers a key has, so an authored quaternion may not
            // have unit length.
            transform.SetLocalRotation(glm::normalize(QuatFromXyzw(value)));
            return;
        case ChannelKind::Scale:
            transform.SetLocalScale(glm::vec3(value));
            return;
    }
}

glm::vec4 Blend(ChannelKind kind, const glm::vec4& from, const glm::vec4& to, float weight) {
    // Rotations are interpolated along the arc; a component-wise mix would not keep unit length or
    // an even turning speed.
    if (kind == ChannelKind::Rotation)
        return XyzwFromQuat(glm::slerp(QuatFromXyzw(from), QuatFromXyzw(to), weight));
    return glm::mix(from, to, weight);
}

// What an event passes to a method taking `parameter`; none for object parameters.
std::optional<Value> ArgumentFor(ValueKind parameter, const AnimationEvent& event) {
    switch (parameter) {
        case ValueKind::None:
            // An empty Value still lets the call go ahead without an argument, whereas nullopt at
            // the end means no call is made.
            return Value();
        case ValueKind::Bool:
            return Value(event.intParameter != 0);
        case ValueKind::Int:
            return Value(event.intParameter);
        case ValueKind::Float:
            return Value(event.floatParameter);
        case ValueKind::String:
            return Value(event.stringParameter);
        case ValueKind::Object:
            break;
    }
    return std::nullopt;
}

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& type) {
    using PlayByName = void (Animator::*)(const std::string&);
    // The cast selects the overload that takes only a name, since the address of an overloaded
    // method is ambiguous by itself.
    type.Name("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Method("Play", static_cast<PlayByName>(&Animator::Play), "stateName")
        .Method("SetTrigger", &Animator::SetTrigger, "name")
        .Method("ResetTrigger", &Animator::ResetTrigger, "name");
}

void Animator::Awake() {
    runtime().animation().Track(*this);
    // Binding on waking records the rest values before this animator has written any pose.
    EnsureBound();
}

// --- controller binding ---------------------------------------------------------------------

bool Animator::EnsureBound() {
    if (controller.path() != m_boundPath) {
        // Remembered before the load is tried, so a missing controller is logged once and not
        // every frame. It is looked up again only when the path changes.
        m_boundPath = controller.path();
        const AnimatorController* loaded = controller.get();
        if (!loaded && !controller.empty())
            Log::Error("Animator on '{}': controller '{}' is missing or did not load", path(),
                       controller.path());
        Bind(loaded);
    }
    return m_controller != nullptr;
}

void Animator::Bind(const AnimatorController* bound) {
    m_controller = bound;
    // m_values runs parallel to the controller's parameters and m_channels to its channels.
    // Conditions and curves hold plain indices into them, so both must be filled in full and in
    // the controller's order.
    m_values.clear();
    m_channels.clear();
    // Cleared along with the old controller, as the state indices inside would otherwise point
    // into the new one's list.
    m_current = m_next = {};
    if (!bound) return;
    for (const AnimatorParameter& parameter : bound->parameters)
        m_values.push_back({DefaultOf(parameter), 0.0f});
    for (const AnimatorController::Channel& channel : bound->channels()) {
        Transform* target = channel.path.empty() ? &transform() : transform().Find(channel.path);
        if (!target)
            Log::Warning("Animator on '{}': '{}' animates '{}', which is not below the object",
                         path(), bound->path(), channel.path);
        // A channel without a target still takes its place, to keep the indices aligned; WritePose
        // skips the empty handle.
        m_channels.push_back({target ? Ref<Object>(target->object()) : Ref<Object>(), channel.kind,
                              target ? Read(*target, channel.kind) : glm::vec4(0.0f)});
    }
    Enter(m_current, bound->entryIndex(), 0.0);
}

// --- parameters -----------------------------------------------------------------------------

bool Animator::FirstReport(const std::string& key) const {
    // Each key is reported once per animator. Bind leaves this list alone, so a name already
    // reported stays quiet after a change of controller.
    if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) return false;
    m_reported.push_back(key);
    return true;
}

// Finds the stored value for a setter, or returns null after reporting an unknown name or a wrong
// type. The pointer goes into m_values, so it must be used at once: the next Bind clears that
// vector.
Animator::ParameterValue* Animator::Writable(const std::string& name, AnimatorParameterType type) {
    size_t index = EnsureBound() ? m_controller->FindParameter(name) : AnimatorController::npos;
    if (index == AnimatorController::npos) {
        if (FirstReport("parameter " + name))
            Log::Warning("Animator on '{}': no parameter '{}' in '{}'", path(), name,
                         controller.path());
        return nullptr;
    }
    AnimatorParameterType actual = m_controller->parameters[index].type;
    if (actual != type) {
        if (FirstReport("type " + name))
            Log::Error("Animator on '{}': '{}' is a {} parameter, not a {}", path(), name,
                       EnumName(actual), EnumName(type));
        return nullptr;
    }
    return &m_values[index];
}

double Animator::Number(const std::string& name) const {
    // A const getter cannot bind, and m_values fits only the bound controller. Between a change of
    // controller and the next bind, the answer is therefore the new controller's default.
    bool bound = m_controller && m_boundPath == controller.path();
    const AnimatorController* source = bound ? m_controller : controller.get();
    size_t index = source ? source->FindParameter(name) : AnimatorController::npos;
    if (index != AnimatorController::npos)
        return bound ? m_values[index].number : DefaultOf(source->parameters[index]);
    // The key is the same as in Writable, so an unknown name is reported once across reads and
    // writes.
    if (FirstReport("parameter " + name))
        Log::Warning("Animator on '{}': no parameter '{}' in '{}'", path(), name,
                     controller.path());
    return 0.0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (ParameterValue* parameter = Writable(name, AnimatorParameterType::Bool))
        parameter->number = value ? 1.0 : 0.0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (ParameterValue* parameter = Writable(name, AnimatorParameterType::Float)) {
        parameter->number = value;
        // Without this, a later damped call would carry on with the speed of an earlier motion.
        parameter->velocity = 0.0f;
    }
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    // No damping time means an immediate set, and it also keeps SmoothDamp from dividing by zero.
    if (dampTime <= 0.0f) return SetFloat(name, value);
    ParameterValue* parameter = Writable(name, AnimatorParameterType::Float);
    // The lookup above comes first, so a wrong name is reported even in a frame without elapsed
    // time.
    if (!parameter || deltaTime <= 0.0f) return;
    parameter->number =
        SmoothDamp(float(parameter->number), value, parameter->velocity, dampTime, deltaTime);
}

void Animator::SetInteger(const std::string& name, int value) {
    if (ParameterValue* parameter = Writable(name, AnimatorParameterType::Int))
        parameter->number = value;
}

void Animator::SetTrigger(const std::string& name) {
    // Stays set until a transition that tests it begins or ResetTrigger clears it, so it may wait
    // over many frames.
    if (ParameterValue* parameter = Writable(name, AnimatorParameterType::Trigger))
        parameter->number = 1.0;
}

void Animator::ResetTrigger(const std::string& name) {
    if (ParameterValue* parameter = Writable(name, AnimatorParameterType::Trigger))
        parameter->number = 0.0;
}

bool Animator::GetBool(const std::string& name) const {
    // Getters do not compare types as the setters do: a Float of 0.5 reads as true here and as 0
    // through GetInteger.
    return Number(name) != 0.0;
}

float Animator::GetFloat(const std::string& name) const {
    return float(Number(name));
}

int Animator::GetInteger(const std::string& name) const {
    return int(Number(name));
}

// --- states ---------------------------------------------------------------------------------

void Animator::Play(const std::string& state, float normalizedTime) {
    size_t index = EnsureBound() ? m_controller->FindState(state) : AnimatorController::npos;
    if (index == AnimatorController::npos) {
        if (FirstReport("state " + state))
            Log::Warning("Animator on '{}': no state '{}' in '{}'", path(), state,
                         controller.path());
        return;
    }
    // Drops a crossfade under way, so the requested state shows at full weight straight away.
    m_next = {};
    // normalizedTime is a fraction of the clip: 0.5 in a clip of 2 seconds starts at 1.0.
    Enter(m_current, index, double(normalizedTime) * ClipLength(index));
}

void Animator::Enter(Playback& playback, size_t state, double time) {
    // Both times start equal, so no time has passed yet. The entered flag makes the first event
    // check include the starting moment itself.
    playback = {state, time, time, true};
    // Lets FireEvents notice that a called method switched states, even when it entered the same
    // state again.
    ++m_entries;
}

double Animator::ClipLength(size_t state) const {
    const AnimationClip* clip = m_controller->ClipOf(m_controller->states[state]);
    // A state without a clip counts as one second long, so its normalised time and exit times
    // still work. Build leaves no clip at length 0, so callers may divide by this.
    return clip ? clip->length : 1.0;
}

double Animator::ClipTime(const Playback& playback) const {
    double length = ClipLength(playback.state);
    // Playback time is never wrapped itself, only this reading of it: 2.5 in a looping clip of 1
    // second samples at 0.5. Without looping, the last pose is held.
    if (m_controller->states[playback.state].loop) return std::fmod(playback.time, length);
    return std::min(playback.time, length);
}

AnimatorStateInfo Animator::InfoOf(const Playback& playback) const {
    if (!m_controller || playback.state == kNone) return {};
    const AnimatorState& state = m_controller->states[playback.state];
    double length = ClipLength(playback.state);
    // The normalised time keeps counting over loops, so halfway through the third loop it reads
    // 2.5.
    return {state.name, float(playback.time / length), float(length), state.loop};
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return InfoOf(m_current);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    return InfoOf(m_next);
}

float Animator::BlendWeight() const {
    if (m_blendDuration <= 0.0) return 1.0f;
    return float(std::clamp(m_blendElapsed / m_blendDuration, 0.0, 1.0));
}

// --- the frame step -------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    if (!EnsureBound()) return;
    // A negative speed counts as 0. The whole step is then skipped, transitions included, and a
    // trigger set meanwhile waits until time moves again.
    double seconds = double(deltaTime) * std::max(speed, 0.0f);
    if (seconds <= 0.0) return;
    Step(m_current, seconds);
    if (IsInTransition()) {
        Step(m_next, seconds);
        // The crossfade runs on the animator's scaled time, not on the speed of either state.
        m_blendElapsed += seconds;
    }
    // The incoming state's events are called only if the first state's ran through; a false result
    // means the states have changed or the animator is off.
    if (FireEvents(m_current) && IsInTransition()) FireEvents(m_next);
    // An event may have disabled the animator (a death handing the body to physics).
    if (!isActiveAndEnabled()) return;
    UpdateTransitions();
    WritePose();
}

void Animator::Step(Playback& playback, double seconds) {
    // Keeps the start of the step, since events and exit times are judged over the span from
    // previousTime to time.
    playback.previousTime = playback.time;
    playback.time += seconds * m_controller->states[playback.state].speed;
}

// Calls the events passed in this step, and returns false as soon as one of them switched states
// or disabled the animator. The span leaves out its start and includes its end, so an event on the
// border of two steps fires once: with steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the
// first.
bool Animator::FireEvents(Playback& playback) {
    const AnimationClip* clip = m_controller->ClipOf(m_controller->states[playback.state]);
    if (!clip || clip->events.empty()) {
        playback.entered = false;
        return true;
    }
    bool loop = m_controller->states[playback.state].loop;
    double length = clip->length;
    double from = playback.previousTime, to = playback.time;
    bool inclusive = playback.entered;
    // Once per loop passed; a frame longer than many loops still calls a bounded number.
    double firstLoop = loop ? std::floor(from / length) : 0.0;
    // With length 1 and a step from 0.9 to 2.1, loops 0 to 2 are visited: an event at 0.95 fires
    // at 0.95 and 1.95, one at 0.2 only at 1.2. The cap allows 16 loops after the first.
    double lastLoop = loop ? std::min(std::floor(to / length), firstLoop + 16.0) : 0.0;
    uint64_t entries = m_entries;
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        for (const AnimationEvent& event : clip->events) {
            double at = k * length + event.time;
            if (at > to || at < from || (at == from && !inclusive)) continue;
            SendEvent(*clip, event);
            // A method that switched states or disabled the animator ends this state's events.
            if (entries != m_entries || !isActiveAndEnabled()) return false;
        }
    }
    // Not reached after a switch of states. Play overwrites m_current, which playback may refer
    // to, and clearing the flag then would lose the new state's events at its starting moment.
    playback.entered = false;
    return true;
}

void Animator::SendEvent(const AnimationClip& clip, const AnimationEvent& event) {
    TypeRegistry& registry = runtime().types();
    struct Receiver {
        Component* component;
        ValueKind parameter;
    };
    // Receivers are collected before the first call, because a called method may change the
    // component list being walked.
    std::vector<Receiver> receivers;
    bool found = false;
    for (const auto& component : object().components()) {
        const TypeInfo* type = registry.TypeOf(*component);
        const MethodInfo* method = type ? type->FindMethod(event.function) : nullptr;
        if (!method) continue;
        // Set for disabled components too, so a method that exists but is switched off is not
        // reported as missing.
        found = true;
        if (component->isActiveAndEnabled())
            receivers.push_back({component.get(), method->parameter});
    }
    if (!found && FirstReport("event " + event.function))
        Log::Error(
            "Animator on '{}': clip '{}' calls '{}' at {} s, but no component of the "
            "object has that method",
            path(), clip.name, event.function, event.time);
    for (const Receiver& receiver : receivers) {
        std::optional<Value> argument = ArgumentFor(receiver.parameter, event);
        if (argument) {
            registry.Call(*receiver.component, event.function, *argument);
        } else if (FirstReport("argument " + event.function)) {
            Log::Error("Animator on '{}': clip '{}' cannot pass an object to '{}'", path(),
                       clip.name, event.function);
        }
    }
}

void Animator::UpdateTransitions() {
    // A finished crossfade is settled first, so the state it led to can leave by its own
    // transitions within the same step.
    if (IsInTransition() && m_blendElapsed >= m_blendDuration) {
        m_current = m_next;
        m_next = {};
    }
    // Any-state transitions are asked first and may interrupt a running crossfade.
    const AnimatorTransition* chosen = ReadyAnyStateTransition();
    // A crossfade runs to its end before the state it leads to may leave by its own transitions.
    if (!chosen && !IsInTransition()) chosen = ReadyStateTransition();
    if (chosen) BeginTransition(*chosen);
}

const AnimatorTransition* Animator::ReadyAnyStateTransition() const {
    // During a crossfade the incoming state counts as the one playing. Otherwise a condition that
    // stays true would start the fade to the same state again in every step.
    const Playback& playing = IsInTransition() ? m_next : m_current;
    for (const AnimatorTransition& transition : m_controller->anyStateTransitions) {
        if (transition.destinationIndex == playing.state && !transition.canTransitionToSelf)
            continue;
        // The first match in the list's order wins, so the order of transitions is their priority.
        if (Holds(transition, playing)) return &transition;
    }
    return nullptr;
}

const AnimatorTransition* Animator::ReadyStateTransition() const {
    for (const AnimatorTransition& transition : m_controller->states[m_current.state].transitions) {
        if (Holds(transition, m_current)) return &transition;
    }
    return nullptr;
}

bool Animator::Holds(const AnimatorTransition& transition, const Playback& playback) const {
    if (transition.hasExitTime && !ReachedExitTime(transition.exitTime, playback)) return false;
    // all_of is true for an empty list, so a transition without conditions depends on its exit
    // time alone, or is ready at once if it has none.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimatorCondition& condition) { return Holds(condition); });
}

bool Animator::ReachedExitTime(float exitTime, const Playback& playback) const {
    double length = ClipLength(playback.state);
    double now = playback.time / length, before = playback.previousTime / length;
    // With exit time 0.9 and a step from 0.85 to 1.05, the fraction is only 0.05, but floor(0.15)
    // is 0 and floor(-0.05) is -1, so the exit point was passed over and counts.
    if (m_controller->states[playback.state].loop && exitTime < 1.0f) {
        // In every loop: from the exit time to the loop's end, or passed over within one step.
        return now - std::floor(now) >= exitTime ||
               std::floor(now - exitTime) > std::floor(before - exitTime);
    }
    // Counted from the state's start and not per loop: an exit time of 2.5 waits for two and a
    // half loops. Time runs on past the end of a clip that does not loop, so values above 1 are
    // reached there too.
    return now >= exitTime;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    double value = m_values[condition.parameterIndex].number;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value != 0.0;
        case AnimatorConditionMode::IfNot:
            return value == 0.0;
        case AnimatorConditionMode::Greater:
            return value > condition.threshold;
        case AnimatorConditionMode::Less:
            return value < condition.threshold;
        case AnimatorConditionMode::Equals:
            // Both sides are rounded to the nearest whole number, so 2.4 equals 2, while 2.5
            // rounds to 3.
            return std::lround(value) == std::lround(condition.threshold);
        case AnimatorConditionMode::NotEqual:
            return std::lround(value) != std::lround(condition.threshold);
    }
    return false;
}

void Animator::BeginTransition(const AnimatorTransition& transition) {
    // Triggers are used up only when a transition that tests them begins, so setting one does not
    // start a second transition later.
    for (const AnimatorCondition& condition : transition.conditions) {
        if (m_controller->parameters[condition.parameterIndex].type ==
            AnimatorParameterType::Trigger)
            m_values[condition.parameterIndex].number = 0.0;
    }
    // An interrupted crossfade goes on from the state that showed most.
    if (IsInTransition() && BlendWeight() >= 0.5f) m_current = m_next;
    // From weight 0.5 upwards the incoming state has just become m_current; below that the
    // outgoing one stays. The other side leaves the pose at once.
    m_next = {};
    if (transition.duration <= 0.0f) {
        // A transition without duration is a cut: the pose written in this same step already shows
        // the start of the new state.
        Enter(m_current, transition.destinationIndex, 0.0);
        return;
    }
    m_blendElapsed = 0.0;
    m_blendDuration = transition.duration;
    // This step's events have already run, so those at the start of the new state are called in
    // the next one.
    Enter(m_next, transition.destinationIndex, 0.0);
}

// --- the pose -------------------------------------------------------------------------------

void Animator::Sample(const Playback& playback, std::vector<Sampled>& pose) const {
    // Resets every entry, so channels that this clip does not animate stay marked as not driven.
    pose.assign(m_channels.size(), Sampled{});
    const AnimationClip* clip = m_controller->ClipOf(m_controller->states[playback.state]);
    // A state without a clip drives nothing, and its channels are left as they are.
    if (!clip) return;
    float time = float(ClipTime(playback));
    for (const TransformCurve& curve : clip->curves)
        pose[curve.channel] = {curve.Sample(time), true};
}

void Animator::WritePose() {
    bool fading = IsInTransition();
    Sample(m_current, m_from);
    if (fading) Sample(m_next, m_to);
    float weight = fading ? BlendWeight() : 0.0f;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const BoundChannel& channel = m_channels[i];
        // A channel that neither side drives is not written, so a value set by other code
        // survives.
        bool driven = m_from[i].driven || (fading && m_to[i].driven);
        Object* target = channel.target.get();
        if (!driven || !target) continue;
        // A value only one side drives fades from or to what it held when bound.
        glm::vec4 from = m_from[i].driven ? m_from[i].value : channel.rest;
        // Outside a crossfade this is the whole value. While fading, a position driven to 2 by the
        // outgoing side alone, with rest 0 and weight 0.25, gives 1.5.
        glm::vec4 value = from;
        if (fading)
            value =
                Blend(channel.kind, from, m_to[i].driven ? m_to[i].value : channel.rest, weight);
        Write(target->transform(), channel.kind, value);
    }
}

}  // namespace engine
