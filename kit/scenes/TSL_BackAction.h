#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Button;
class Graphic;
}  // namespace engine

namespace tessel {

// What the back key does while a screen or panel is shown: press `Button` (a panel's close
// button, a screen's back button), so the key runs exactly what a tap would; without a button,
// run `OnBack`. TSL_BackKey gives each press to the action drawn topmost. Placed in content, one
// per screen and per panel.
class TSL_BackAction : public engine::Component {
public:
    // Pressed by the back key; the action counts only while the button is shown.
    engine::Ref<engine::Button> Button;
    // Run when there is no button (the main menu's exit question).
    engine::EventList OnBack;

    // Shown now: a button in the hierarchy, or an action without one.
    bool isShown() const;
    // Position of the button's topmost graphic in `drawOrder`; -1 without a button, so an
    // action without one only takes the key when no panel's button is shown.
    int DrawRank(const std::vector<engine::Graphic*>& drawOrder) const;
    // The button is interactable and a tap at its centre would reach it: nothing covers it.
    bool CanAct() const;
    void Act();

    static void Reflect(engine::TypeBuilder<TSL_BackAction>& type);
};

}  // namespace tessel
