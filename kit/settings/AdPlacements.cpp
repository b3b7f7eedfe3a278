/*
 * Registers the two members of AdPlacements with the engine's type builder, each under its own
 * member name.
 */
#include "kit/settings/AdPlacements.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void AdPlacements::Reflect(engine::TypeBuilder<AdPlacements>& type) {
    type.Name("AdPlacements")
        .Field("Use", &AdPlacements::Use)
        .Field("PlacementName", &AdPlacements::PlacementName);
}

}  // namespace tessel
