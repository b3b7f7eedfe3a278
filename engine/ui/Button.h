#pragma once

#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A control that runs `onClick` when it is tapped: pressed and released over it while
// interactable.
class Button : public Selectable {
public:
    EventList onClick;

    // Runs onClick as a tap would, when interactable.
    void Press();

    void OnPointerClick(const PointerEvent& event) override;

    static void Reflect(TypeBuilder<Button>& type);
};

}  // namespace engine
