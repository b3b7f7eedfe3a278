#pragma once

#include <string>
#include <vector>

namespace engine {

class Object;
class UISystem;

// Checks the laid-out UI as a player sees it. It looks at what is shown: controls (active,
// enabled Selectables) and labels (texts outside any control, measured to their lines), drawn
// with some opacity and not wholly covered by a graphic above them that catches touches. Each
// must lie inside the safe area, and none may overlap another (a label or control inside a
// control belongs to it). Reports one line per fault, naming the objects and their rectangles
// [window pixels]; empty when the layout is sound. `root` limits the check to a subtree; null
// checks every root canvas.
struct ControlLayoutReport {
    int shown = 0;  // controls and labels; none: a fade or a modal hides the screen
    std::vector<std::string> faults;
};
ControlLayoutReport CheckControlLayout(UISystem& ui, const Object* root);

}  // namespace engine
