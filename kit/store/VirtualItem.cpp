/*
 * Lists the fields of a store item for the reflection system, under string names that do not
 * follow a renamed C++ member.
 */
#include "kit/store/VirtualItem.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void VirtualItem::Reflect(engine::TypeBuilder<VirtualItem>& type) {
    type.Name("VirtualItem")
        .Field("Name", &VirtualItem::Name)
        .Field("Description", &VirtualItem::Description)
        .Field("Icon", &VirtualItem::Icon)
        .Field("ItemToUse", &VirtualItem::ItemToUse)
        .Field("ItemToGive", &VirtualItem::ItemToGive);
}

}  // namespace tessel
