#pragma once

namespace engine {

// Adds the input script's commands for the native services; call before loading a script
// (app/main.cpp does). Registering again changes nothing.
//   answer-alert LABEL [within SECONDS]  presses LABEL on the top alert, now or once it shows up
//   answer-permission granted|denied     decides the notification prompt (an early answer waits
//                                        for the prompt)
//   expect-alert TITLE within SECONDS    an alert titled TITLE is shown within the window
void RegisterServiceScriptCommands();

}  // namespace engine
