#pragma once

namespace fps {

// Adds the first-person commands to the input script language (process-wide; repeated calls
// change nothing). Register before loading the scripts that use them.
//   joystick X Y [NAME]        hold a finger on the stick NAME (default "Joystick") at X, Y of
//                              its radius (-1 … 1, right and up positive); again to move it
//   joystick-release [NAME]    lift that finger: the stick returns to its centre
//   action-press NAME          hold a finger on the on-screen action button NAME
//   action-release NAME        lift it
//   action-tap NAME            press and lift: pressed in one frame, released in the next
//   action-hold NAME SECONDS   press now, lift SECONDS later
//   look YAW PITCH             turn the first-person look by YAW (right) and PITCH (up) degrees
//   expect-joystick X Y within SECONDS               the stick "Joystick" reports X, Y (±0.01)
//   expect-action NAME pressed|held|released within SECONDS
//   expect-look YAW PITCH within SECONDS             the look's angles (±0.5°)
// Fingers go through the real UI hit test, each control on a finger of its own, so a stick and
// buttons held together are several touches at once.
void RegisterScriptCommands();

}  // namespace fps
