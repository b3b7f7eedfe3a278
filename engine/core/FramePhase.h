#pragma once

namespace engine {

// The points of a frame at which subsystems (physics, tweens, audio, rendering, …) run, in frame
// order. Component hooks, routines and invokes run between them as the runtime contract says:
//   Input → Start pass → FixedStep (FixedUpdate, then systems) × n → Update → routines, invokes
//   → Tweens → LateUpdate → LateSystems (animation, navigation, audio) → Render → EndOfFrame
//   (destroy sweep, then the pending scene change).
enum class FramePhase { Input, FixedStep, Tweens, LateSystems, Render, EndOfFrame, Count };

}  // namespace engine
