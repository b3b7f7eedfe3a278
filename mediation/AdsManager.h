#pragma once

#include <string>

#include "core/SharedEnums.h"

namespace switchyard {

// The game kit's one door to ads: menus, the loading screen and the game controller ask it by
// placement name. It checks that the mediation core exists and has started, applies the kit's
// ads switch and placement list, writes one log line per call and forwards. Calls made before
// start-up are dropped after their log line; nothing is queued. Stateless; main thread only.
class AdsManager {
public:
    using PlacementNames = quillon::shared::PlacementNames;

    // Interstitial for a placement. True when the placement is defined in the kit settings
    // (whether or not an ad is shown); false, logged, when it is not.
    static bool ShowAds(PlacementNames placementName);
    // Interstitial under the placement's name, without the placement checks.
    static void ShowAdvertisement(PlacementNames placementName);
    static void ShowBanner();
    static void HideBanner();
    static void ShowMRECBanner();
    static void HideMRECBanner();
    // Asked of the core whether or not it has started; false without one.
    static bool IsRewardVideoAvailable();
    static void ShowRewardedVideo(const std::string& placementName);
    // Only while cross-promotion is enabled in the kit settings.
    static void ShowSpotlightVideo();
    static void HideSpotlightVideo();
    // These two reach a core that exists, started or not.
    static void PauseBackgroundAds();
    static void ResumeBackgroundAds();
    // The core exists and has started; otherwise logs "Instance Not Available !".
    static bool IsSYAvailable();
};

}  // namespace switchyard
