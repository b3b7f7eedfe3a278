#pragma once

namespace engine {

// Adds the UI commands to the input script language (process-wide; repeated calls change
// nothing). The UISystem calls it when it is made; a program that parses scripts before it
// creates a runtime calls it first.
//   tap PATH                         press and release at the element's centre (a button of the
//                                    project's input bindings with that name is tapped instead)
//   press-ui PATH / release-ui       hold the pointer at the element's centre / let go
//   drag PATH DX DY [SECONDS]        press at the centre, move DX, DY window pixels over SECONDS
//                                    (default 0.25), release
//   type TEXT                        keyboard text for the focused input field (a tap focuses
//                                    it a frame later: wait a little between the two)
//   expect-text PATH TEXT within S   the element's text (input field, own or first child Text)
//   expect-active PATH true|false within S
//   expect-controls-fit [PATH]       the shown controls and labels fit the safe area and overlap
//                                    nothing (CheckControlLayout); fails when nothing is shown
// Taps and drags go through the real hit test, so a covered element does not get them.
void RegisterUIScriptCommands();

}  // namespace engine
