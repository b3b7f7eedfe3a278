#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/resources/AssetRef.h"

namespace engine {

template <typename T>
class TypeBuilder;

// What an animator is playing.
struct AnimatorStateInfo {
    std::string name;  // empty without a controller
    // Loops played: 2.25 is a quarter into the third loop; a state that does not loop goes past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // [seconds] of the state's clip
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

// Plays a controller's state machine on its object: holds the parameter values, steps the
// current state (and the one fading in), takes transitions, writes the blended pose to the
// transforms below the object and calls the clips' events. The AnimationSystem advances every
// enabled animator once a frame after LateUpdate, on game time, so animators stand still at
// time scale 0. A disabled animator writes nothing, which is how a ragdoll takes over.
class Animator : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& type);

    AssetRef<AnimatorController> controller;
    float speed = 1.0f;  // [multiplier of game time, >= 0]

    // Setting or reading a parameter the controller does not have logs a warning once per name
    // (reads give 0 or false); setting one of another type logs an error and changes nothing.
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    // Moves the value towards `value` as a critically damped spring that needs about
    // `dampTime` seconds to get there, stepped by `deltaTime`; a dampTime of 0 sets it.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;

    // Switches to `state` at once, from `normalizedTime`, ending any crossfade; an unknown state
    // logs a warning and changes nothing.
    void Play(const std::string& state, float normalizedTime);
    void Play(const std::string& state) { Play(state, 0.0f); }
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The state fading in during a crossfade; empty otherwise.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return m_next.state != kNone; }

    // Steps the state machine by `deltaTime` seconds of game time and writes the pose. Called by
    // the AnimationSystem for enabled animators.
    void Advance(float deltaTime);

protected:
    void Awake() override;

private:
    static constexpr size_t kNone = size_t(-1);

    // A state being played: `time` counts seconds of clip time since it was entered.
    struct Playback {
        size_t state = kNone;
        double time = 0.0;
        double previousTime = 0.0;
        bool entered = true;  // events at the entry time fire on the first step
    };
    struct ParameterValue {
        double number = 0.0;    // Float; Int; Bool and Trigger as 0 or 1
        float velocity = 0.0f;  // of SetFloat's damping
    };
    // A transform value bound to an object below this one; `rest` is what it held at binding,
    // which a fade blends towards when only one side of it drives the value.
    struct BoundChannel {
        Ref<Object> target;
        AnimatorController::ChannelKind kind;
        glm::vec4 rest;
    };
    struct Sampled {
        glm::vec4 value{0.0f};
        bool driven = false;
    };

    bool EnsureBound();
    void Bind(const AnimatorController* bound);
    // True the first time `key` is reported by this animator, so a per-frame fault logs once.
    bool FirstReport(const std::string& key) const;
    ParameterValue* Writable(const std::string& name, AnimatorParameterType type);
    // The value, or the controller's default while the animator is not yet bound to it.
    double Number(const std::string& name) const;

    void Step(Playback& playback, double seconds);
    // False when a called method switched states or disabled the animator.
    bool FireEvents(Playback& playback);
    void SendEvent(const AnimationClip& clip, const AnimationEvent& event);
    void UpdateTransitions();
    const AnimatorTransition* ReadyAnyStateTransition() const;
    const AnimatorTransition* ReadyStateTransition() const;
    bool Holds(const AnimatorTransition& transition, const Playback& playback) const;
    bool ReachedExitTime(float exitTime, const Playback& playback) const;
    bool Holds(const AnimatorCondition& condition) const;
    void BeginTransition(const AnimatorTransition& transition);
    void Enter(Playback& playback, size_t state, double time);
    float BlendWeight() const;

    double ClipLength(size_t state) const;
    double ClipTime(const Playback& playback) const;
    AnimatorStateInfo InfoOf(const Playback& playback) const;
    void Sample(const Playback& playback, std::vector<Sampled>& pose) const;
    void WritePose();

    const AnimatorController* m_controller = nullptr;  // assets live as long as the runtime
    std::string m_boundPath;
    std::vector<ParameterValue> m_values;
    std::vector<BoundChannel> m_channels;
    std::vector<Sampled> m_from, m_to;  // scratch poses, kept to spare allocations
    Playback m_current, m_next;
    double m_blendElapsed = 0.0;   // [seconds of animator time]
    double m_blendDuration = 0.0;  // [seconds of animator time]
    uint64_t m_entries = 0;        // counts state changes, so events stop at one
    mutable std::vector<std::string> m_reported;
};

}  // namespace engine
