#pragma once

namespace game {

// Adds the game's commands to the input script language (process-wide; repeated calls change
// nothing), so a script can shoot what moves and check who follows whom:
//   aim-at PATH [SECONDS]
//                    turn the first-person look (yaw on the body, pitch on its camera) so the
//                    crosshair points at the centre of what the object at PATH draws; a path that
//                    names a spawned enemy (or a part of one) means the nearest living one, and
//                    an enemy itself is aimed at its torso (its health's bodyMesh)
//   aim-at-enemy [SECONDS]
//                    the same at the torso of the nearest living enemy
//   aim-at-body [SECONDS]
//                    the same at the torso of the nearest dead enemy whose body is still there
//   With SECONDS each keeps aiming at the start of every frame for that long (at whatever is
//   nearest then), so shots fired meanwhile follow a moving target.
//   expect-ragdolls-down COUNT within SECONDS
//                    fails unless COUNT enemies that die from this line on have been seen with
//                    every limb within 0.6 m above their feet (fallen) within the time
//   expect-near PATH OTHER METRES within SECONDS
//                    fails unless the objects at PATH and OTHER come within METRES of each other
//                    (between their origins) within the time
// An aim is made at once and holds until something else turns the look.
void RegisterScriptCommands();

}  // namespace game
