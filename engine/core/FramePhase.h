#pragma once

namespace engine {

// The points of a frame at which systems from outside the runtime (Runtime::AddSystem) run:
//   Input        after the window's events, before Input::BeginFrame fixes the frame's edges
//   FixedStep    in each fixed step, after FixedUpdate
//   LateSystems  after LateUpdate, before audio and rendering
//   EndOfFrame   after the destroy sweep and the pending scene change
// Runtime::Step spells out the whole frame around them.
enum class FramePhase { Input, FixedStep, LateSystems, EndOfFrame };

}  // namespace engine
