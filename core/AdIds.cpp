#include "core/AdIds.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void AdIds::Read(JsonReader& reader, const nlohmann::json& value, AdIds& out) {
    reader.Field(value, "ISKey", out.ISKey);
    reader.Field(value, "AdmobAppId", out.AdmobAppId);
    reader.Field(value, "AdmobAppOpenid", out.AdmobAppOpenid);
    reader.Field(value, "AdmobBannerId", out.AdmobBannerId);
    reader.Field(value, "AdmobMrecid", out.AdmobMrecid);
    reader.Field(value, "AdmobInterstitialid", out.AdmobInterstitialid);
    reader.Field(value, "AdmobRewardedid", out.AdmobRewardedid);
    reader.Field(value, "FacebookAppId", out.FacebookAppId);
    reader.Field(value, "GAGameKey", out.GAGameKey);
    reader.Field(value, "GASecretKey", out.GASecretKey);
    reader.Field(value, "GadsmeAPIKey", out.GadsmeAPIKey);
    reader.Field(value, "ByteBrewGameId", out.ByteBrewGameId);
    reader.Field(value, "ByteBrewSDKKey", out.ByteBrewSDKKey);
    reader.Field(value, "AppLovinSDKKey", out.AppLovinSDKKey);
    reader.Field(value, "AppLovinAppOpenid", out.AppLovinAppOpenid);
    reader.Field(value, "AppLovinBannerId", out.AppLovinBannerId);
    reader.Field(value, "AppLovinMrecid", out.AppLovinMrecid);
    reader.Field(value, "AppLovinInterstitialid", out.AppLovinInterstitialid);
    reader.Field(value, "AppLovinRewardedid", out.AppLovinRewardedid);
}

nlohmann::ordered_json AdIds::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ISKey"] = ToJsonValue(ISKey);
    json["AdmobAppId"] = ToJsonValue(AdmobAppId);
    json["AdmobAppOpenid"] = ToJsonValue(AdmobAppOpenid);
    json["AdmobBannerId"] = ToJsonValue(AdmobBannerId);
    json["AdmobMrecid"] = ToJsonValue(AdmobMrecid);
    json["AdmobInterstitialid"] = ToJsonValue(AdmobInterstitialid);
    json["AdmobRewardedid"] = ToJsonValue(AdmobRewardedid);
    json["FacebookAppId"] = ToJsonValue(FacebookAppId);
    json["GAGameKey"] = ToJsonValue(GAGameKey);
    json["GASecretKey"] = ToJsonValue(GASecretKey);
    json["GadsmeAPIKey"] = ToJsonValue(GadsmeAPIKey);
    json["ByteBrewGameId"] = ToJsonValue(ByteBrewGameId);
    json["ByteBrewSDKKey"] = ToJsonValue(ByteBrewSDKKey);
    json["AppLovinSDKKey"] = ToJsonValue(AppLovinSDKKey);
    json["AppLovinAppOpenid"] = ToJsonValue(AppLovinAppOpenid);
    json["AppLovinBannerId"] = ToJsonValue(AppLovinBannerId);
    json["AppLovinMrecid"] = ToJsonValue(AppLovinMrecid);
    json["AppLovinInterstitialid"] = ToJsonValue(AppLovinInterstitialid);
    json["AppLovinRewardedid"] = ToJsonValue(AppLovinRewardedid);
    return json;
}

}  // namespace quillon::shared
