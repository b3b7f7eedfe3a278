/*
 * Hands the library's reflected types to the engine's registry in one pass. Enumerations go first,
 * then the small ID records, then SYSettings, which holds such records as fields, and after it the
 * core and its components. A new reflected type of this library has to be added here, since the
 * list is written by hand.
 */
#include "mediation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/analytics/SY_GameAnalytics.h"
#include "mediation/crosspromo/SY_QuillonAds.h"
#include "mediation/crosspromo/SY_SpotlightAd.h"
#include "mediation/debug/AdsDebugPanel.h"
#include "mediation/networks/SY_AdMob.h"
#include "mediation/networks/SY_IronSource.h"
#include "mediation/privacy/SY_AppTracking.h"
#include "mediation/privacy/SY_InMobiChoice.h"
#include "mediation/privacy/SY_PrivacyConsent.h"

namespace switchyard {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<BannerSizes>();
    registry.RegisterEnum<BannerPositions>();
    registry.RegisterEnum<MRECPositions>();
    // AdMobAdUnits precedes AdMobIDs, which contains it, and both precede SYSettings.
    registry.Register<AdMobAdUnits>();
    registry.Register<AdMobIDs>();
    registry.Register<GameAnalyticsIDs>();
    registry.Register<SYSettings>();
    registry.Register<Switchyard>();

    // Networks.
    registry.Register<SY_AdMob>();
    registry.Register<SY_IronSource>();

    // Consent, tracking and analytics.
    registry.Register<SY_PrivacyConsent>();
    registry.Register<SY_InMobiChoice>();
    registry.Register<SY_AppTracking>();
    registry.Register<SY_GameAnalytics>();

    // Cross-promotion.
    registry.Register<SY_QuillonAds::CampaignDataList>();
    registry.Register<SY_QuillonAds>();
    registry.Register<SY_SpotlightAd>();

    // The ads debugger of testing builds.
    registry.Register<AdsDebugPanel>();
}

}  // namespace switchyard
