#include "mediation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/crosspromo/SY_QuillonAds.h"
#include "mediation/crosspromo/SY_SpotlightAd.h"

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
    // Cross-promotion.
    registry.Register<SY_QuillonAds::CampaignDataList>();
    registry.Register<SY_QuillonAds>();
    registry.Register<SY_SpotlightAd>();
}

}  // namespace switchyard
