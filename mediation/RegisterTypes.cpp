#include "mediation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/networks/SY_AdMob.h"

namespace switchyard {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<BannerSizes>();
    registry.RegisterEnum<BannerPositions>();
    registry.RegisterEnum<MRECPositions>();
    registry.Register<AdMobAdUnits>();
    registry.Register<AdMobIDs>();
    registry.Register<GameAnalyticsIDs>();
    registry.Register<SYSettings>();
    registry.Register<Switchyard>();

    // Networks.
    registry.Register<SY_AdMob>();
}

}  // namespace switchyard
