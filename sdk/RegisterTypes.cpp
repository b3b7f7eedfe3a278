/*
 * Registers the tracking-answer enum, the sandbox's config types and the analytics collector's
 * settings with the registry the caller passes in, and keeps no state of its own.
 */
#include "sdk/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/gameanalytics/CollectorSettings.h"
#include "sdk/sandbox/AdsSandbox.h"

namespace sdk {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<TrackingAnswer>();
    registry.Register<FormatSandbox>();
    registry.Register<MobileAdsSandbox>();
    registry.Register<LevelPlaySandbox>();
    registry.Register<ConsentSandbox>();
    registry.Register<TrackingSandbox>();
    registry.Register<AdsSandbox>();
    registry.Register<gameanalytics::CollectorSettings>();
}

}  // namespace sdk
