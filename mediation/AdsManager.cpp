/*
 * Puts the kit's ad requests through a few checks and passes them to the mediation core. Requests
 * that show or hide something obtain the core from Available(), which yields null until the core
 * has started, and then return early. The availability question and the background pause and
 * resume take Switchyard::Instance() directly, so they skip the start-up test and its log line.
 * The kit's own switches arrive as callbacks held by SettingsRelay.
 */
#include "mediation/AdsManager.h"

#include <optional>

#include "core/EnumTable.h"
#include "core/SettingsRelay.h"
#include "core/SharedUtils.h"
#include "mediation/Switchyard.h"

namespace switchyard {
namespace {

using quillon::shared::NameOf;
using quillon::shared::SettingsRelay;
using quillon::shared::SharedUtils;

void Info(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Info);
}

// The kit's switches, read through the relay because this library does not link the kit.
bool AdvertisementsEnabled() {
    // A callback that has not been set reads as "ads off".
    const auto& query = SettingsRelay::Kit().advertisementsEnabled;
    return query && query();
}

// Three answers are possible: true or false for a defined placement, and nullopt when it is
// undefined or no callback is set.
std::optional<bool> PlacementUse(AdsManager::PlacementNames placementName) {
    const auto& query = SettingsRelay::Kit().placementUse;
    return query ? query(placementName) : std::nullopt;
}

bool CrossPromoEnabled() {
    const auto& query = SettingsRelay::Kit().crossPromoEnabled;
    return query && query();
}

// The started core, or null after the availability test's log line.
Switchyard* Available() {
    return AdsManager::IsSYAvailable() ? Switchyard::Instance() : nullptr;
}

}  // namespace

// Both failures log the same text; the source and level tell them apart. SY with Info means there
// is no core, TSL with Warning means it exists but has not started.
bool AdsManager::IsSYAvailable() {
    Switchyard* core = Switchyard::Instance();
    if (!core) {
        SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::SY,
                         SharedUtils::MessageTypes::Info);
        return false;
    }
    if (core->IsInitialized()) return true;
    SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::TSL,
                     SharedUtils::MessageTypes::Warning);
    return false;
}

// The placement is looked up before the global switch, so an undefined placement returns false
// even while ads are turned off.
bool AdsManager::ShowAds(PlacementNames placementName) {
    std::optional<bool> use = PlacementUse(placementName);
    if (!use) {
        Info("Placement not defined for " + NameOf(placementName) + " in TSLSettings !");
        return false;
    }
    if (!AdvertisementsEnabled()) {
        Info("Ads are turned off for this Project !");
        return true;
    }
    // Tests the stored answer; the test further up only asked whether there was one.
    if (!*use) {
        Info("Ads are turned off for this Placement !");
        return true;
    }
    // The result stays true even if the core is not ready and the request is dropped.
    ShowAdvertisement(placementName);
    return true;
}

void AdsManager::ShowAdvertisement(PlacementNames placementName) {
    Switchyard* core = Available();
    if (!core) return;
    Info("Show Advertisement Called ----------> Placement Name : " + NameOf(placementName));
    core->ShowInterstitial(NameOf(placementName), 0);
}

void AdsManager::ShowBanner() {
    Switchyard* core = Available();
    if (!core) return;
    Info("Show Banner Called ----------> Default");
    core->ShowBanner(0);
}

void AdsManager::HideBanner() {
    Switchyard* core = Available();
    if (!core) return;
    Info("Hide Banner Called ---------->");
    core->HideBanner();
}

void AdsManager::ShowMRECBanner() {
    Switchyard* core = Available();
    if (!core) return;
    Info("Show MREC Banner Called ----------> Placement Name : Default");
    core->ShowMRECBanner(0);
}

void AdsManager::HideMRECBanner() {
    Switchyard* core = Available();
    if (!core) return;
    Info("Hide MREC Banner Called ---------->");
    core->HideMRECBanner();
}

bool AdsManager::IsRewardVideoAvailable() {
    Switchyard* core = Switchyard::Instance();
    // Stays silent when there is no core, unlike the calls that go through Available().
    return core && core->IsRewardedVideoAvailable(0);
}

void AdsManager::ShowRewardedVideo(const std::string& placementName) {
    Switchyard* core = Available();
    if (!core) return;
    Info("Rewarded Video Called ----------> Generic");
    core->ShowRewardedVideo(placementName, 0);
}

void AdsManager::ShowSpotlightVideo() {
    // Tested before the core, so with cross-promotion off nothing is logged.
    if (!CrossPromoEnabled()) return;
    Switchyard* core = Available();
    if (!core) return;
    Info("Show Crosspromo Video Called ---------->");
    core->ShowSpotlightAd();
}

void AdsManager::HideSpotlightVideo() {
    // The same switch guards hiding: if it is turned off while the ad shows, this call does
    // nothing.
    if (!CrossPromoEnabled()) return;
    Switchyard* core = Available();
    if (!core) return;
    Info("Hide Crosspromo Video Called ---------->");
    core->HideSpotlightAd();
}

void AdsManager::PauseBackgroundAds() {
    if (Switchyard* core = Switchyard::Instance()) core->PauseBackgroundAds();
}

void AdsManager::ResumeBackgroundAds() {
    if (Switchyard* core = Switchyard::Instance()) core->ResumeBackgroundAds();
}

}  // namespace switchyard
