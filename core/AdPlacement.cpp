/*
 * Describes one placement switch for the registry; Project carries these records in its optional
 * AdPlacements list.
 */
#include "core/AdPlacement.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void AdPlacement::Reflect(engine::TypeBuilder<AdPlacement>& type) {
    type.Name("AdPlacement")
        .Field("IsEnabled", &AdPlacement::IsEnabled)
        .Field("PlacementName", &AdPlacement::PlacementName);
}

}  // namespace quillon::shared
