/*
 * Passes a tap's index to the owning dropdown, or does nothing when the owner ref is empty.
 */
#include "engine/ui/DropdownListItem.h"

#include "engine/ui/Dropdown.h"

namespace engine {

void DropdownListItem::OnPointerClick(const PointerEvent&) {
    if (Dropdown* dropdown = owner.get()) dropdown->OnListTapped(index);
}

}  // namespace engine
