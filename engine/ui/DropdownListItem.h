#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown;

// One row of an open dropdown list (index >= 0), or the blocker behind it (index -1). Made and
// destroyed by its Dropdown; reports taps to it.
class DropdownListItem : public Selectable {
public:
    Ref<Dropdown> owner;
    int index = -1;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
