/*
 * Describes the network identifiers of one platform for the registry, all of them optional
 * strings, so that an identifier missing from the answer stays absent instead of turning into an
 * empty text.
 */
#include "core/AdIds.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void AdIds::Reflect(engine::TypeBuilder<AdIds>& type) {
    // The compiler does not check that a name and its member pointer agree. All members share one
    // type, so a name paired with the wrong member would still build and fill the wrong
    // identifier.
    type.Name("AdIds")
        .Field("ISKey", &AdIds::ISKey)
        .Field("AdmobAppId", &AdIds::AdmobAppId)
        .Field("AdmobAppOpenid", &AdIds::AdmobAppOpenid)
        .Field("AdmobBannerId", &AdIds::AdmobBannerId)
        .Field("AdmobMrecid", &AdIds::AdmobMrecid)
        .Field("AdmobInterstitialid", &AdIds::AdmobInterstitialid)
        .Field("AdmobRewardedid", &AdIds::AdmobRewardedid)
        .Field("FacebookAppId", &AdIds::FacebookAppId)
        .Field("GAGameKey", &AdIds::GAGameKey)
        .Field("GASecretKey", &AdIds::GASecretKey)
        .Field("GadsmeAPIKey", &AdIds::GadsmeAPIKey)
        .Field("ByteBrewGameId", &AdIds::ByteBrewGameId)
        .Field("ByteBrewSDKKey", &AdIds::ByteBrewSDKKey)
        .Field("AppLovinSDKKey", &AdIds::AppLovinSDKKey)
        .Field("AppLovinAppOpenid", &AdIds::AppLovinAppOpenid)
        .Field("AppLovinBannerId", &AdIds::AppLovinBannerId)
        .Field("AppLovinMrecid", &AdIds::AppLovinMrecid)
        .Field("AppLovinInterstitialid", &AdIds::AppLovinInterstitialid)
        .Field("AppLovinRewardedid", &AdIds::AppLovinRewardedid);
}

}  // namespace quillon::shared
