/*
 * Registers the sandbox config structs with the engine's reflection and gives each listed member a
 * text name. Sandbox::Set writes an AdsSandbox out as a JSON record, walks it by these names and
 * reads the changed record back, so a name given here is also one step of a dotted settings path.
 * The structs nest: AdsSandbox holds the service structs, and the two ad networks hold one
 * FormatSandbox per ad format. Renaming a field here therefore breaks the scripts and settings
 * that spell the old path.
 */
#include "sdk/sandbox/AdsSandbox.h"

#include "engine/reflect/TypeBuilder.h"

namespace sdk {

// Both networks reuse this struct, so one registration serves paths such as gma.banner.fill and
// levelplay.banner.fill.
void FormatSandbox::Reflect(engine::TypeBuilder<FormatSandbox>& type) {
    type.Name("FormatSandbox")
        .Field("fill", &FormatSandbox::fill)
        .Field("latency", &FormatSandbox::latency)
        .Field("failLoad", &FormatSandbox::failLoad)
        .Field("loadErrorCode", &FormatSandbox::loadErrorCode)
        .Field("loadErrorMessage", &FormatSandbox::loadErrorMessage)
        .Field("failShow", &FormatSandbox::failShow)
        .Field("showErrorCode", &FormatSandbox::showErrorCode)
        .Field("showErrorMessage", &FormatSandbox::showErrorMessage)
        .Field("expiry", &FormatSandbox::expiry);
}

// The paid value counts millionths: the default 2500 is 0.0025 of the currency, the number that
// LevelPlaySandbox::revenue holds as a plain double.
void MobileAdsSandbox::Reflect(engine::TypeBuilder<MobileAdsSandbox>& type) {
    type.Name("MobileAdsSandbox")
        .Field("initLatency", &MobileAdsSandbox::initLatency)
        .Field("adapters", &MobileAdsSandbox::adapters)
        .Field("appOpen", &MobileAdsSandbox::appOpen)
        .Field("banner", &MobileAdsSandbox::banner)
        .Field("mrec", &MobileAdsSandbox::mrec)
        .Field("interstitial", &MobileAdsSandbox::interstitial)
        .Field("rewarded", &MobileAdsSandbox::rewarded)
        .Field("paidValueMicros", &MobileAdsSandbox::paidValueMicros)
        .Field("currencyCode", &MobileAdsSandbox::currencyCode)
        .Field("rewardAmount", &MobileAdsSandbox::rewardAmount)
        .Field("rewardType", &MobileAdsSandbox::rewardType)
        .Field("rewardedSeconds", &MobileAdsSandbox::rewardedSeconds)
        .Field("closeDelay", &MobileAdsSandbox::closeDelay);
}

// With three formats here, levelplay.mrec.fill ends in "no such setting" while gma.mrec.fill is
// found. The reward amount is an int here but a double in MobileAdsSandbox.
void LevelPlaySandbox::Reflect(engine::TypeBuilder<LevelPlaySandbox>& type) {
    type.Name("LevelPlaySandbox")
        .Field("initLatency", &LevelPlaySandbox::initLatency)
        .Field("banner", &LevelPlaySandbox::banner)
        .Field("interstitial", &LevelPlaySandbox::interstitial)
        .Field("rewarded", &LevelPlaySandbox::rewarded)
        .Field("rewardedReload", &LevelPlaySandbox::rewardedReload)
        .Field("adNetwork", &LevelPlaySandbox::adNetwork)
        .Field("country", &LevelPlaySandbox::country)
        .Field("revenue", &LevelPlaySandbox::revenue)
        .Field("placementName", &LevelPlaySandbox::placementName)
        .Field("rewardName", &LevelPlaySandbox::rewardName)
        .Field("rewardAmount", &LevelPlaySandbox::rewardAmount)
        .Field("rewardedSeconds", &LevelPlaySandbox::rewardedSeconds)
        .Field("closeDelay", &LevelPlaySandbox::closeDelay);
}

// The load error is both switch and message. A bare word such as cmp.loadError=offline is not
// JSON, so ParseValue hands it on as text.
void ConsentSandbox::Reflect(engine::TypeBuilder<ConsentSandbox>& type) {
    type.Name("ConsentSandbox")
        .Field("latency", &ConsentSandbox::latency)
        .Field("gdprApplies", &ConsentSandbox::gdprApplies)
        .Field("ccpaApplies", &ConsentSandbox::ccpaApplies)
        .Field("loadError", &ConsentSandbox::loadError)
        .Field("nonIabConsent", &ConsentSandbox::nonIabConsent)
        .Field("additionalConsent", &ConsentSandbox::additionalConsent);
}

void TrackingSandbox::Reflect(engine::TypeBuilder<TrackingSandbox>& type) {
    type.Name("TrackingSandbox")
        .Field("answer", &TrackingSandbox::answer)
        .Field("latency", &TrackingSandbox::latency);
}

// These names are the first step of a path. The seed is used once, in Sandbox's constructor, so
// setting it later does not restart the rolls.
void AdsSandbox::Reflect(engine::TypeBuilder<AdsSandbox>& type) {
    type.Name("AdsSandbox")
        .Field("seed", &AdsSandbox::seed)
        .Field("gma", &AdsSandbox::gma)
        .Field("levelplay", &AdsSandbox::levelplay)
        .Field("cmp", &AdsSandbox::cmp)
        .Field("tracking", &AdsSandbox::tracking);
}

}  // namespace sdk
