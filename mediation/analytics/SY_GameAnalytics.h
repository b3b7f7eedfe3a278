#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace switchyard {

// Starts the analytics client and turns each event of the mediation core's forwarders into the
// client's design, progression, resource or ad event, with one log line each (source SY, Info).
// Added to the mediation object by the core after consent and the network step; the keys are
// the mediation settings' per-platform analytics keys and are never logged.
class SY_GameAnalytics : public engine::Component {
public:
    static constexpr const char* kFirstOpenKey = "first_open";
    static constexpr const char* kTemplatePath = "GameAnalytics/GameAnalytics";

    void Initialize();

    void GenericDesignEvent(const std::string& eventName);
    // Design events too: the name alone carries the progression.
    void GenericProgressionStart(const std::string& eventName);
    void GenericProgressionComplete(const std::string& eventName);
    void GenericProgressionFail(const std::string& eventName);

    // Start sends `Index` as the score; Complete and Fail as the second level, in decimal.
    void ProgressionStart(const std::string& EventName, int Index);
    void ProgressionComplete(const std::string& EventName, int Index);
    void ProgressionFail(const std::string& EventName, int Index);

    void ResourceAddedEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId);
    void ResourceSpentEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId);

    // Ad-format outcomes as design events: `eventType` "show", "fail" or any other word (logged
    // as Loaded); `adPlacement` as the core passes it (lower case).
    void BannerEvent(const std::string& eventType, const std::string& adPlacement);
    void AppOpenEvent(const std::string& eventType, const std::string& adPlacement);
    void MRECEvent(const std::string& eventType, const std::string& adPlacement);
    void InterstitialEvent(const std::string& eventType, const std::string& adPlacement);
    void RewardedVideoEvent(const std::string& eventType, const std::string& adPlacement);

    // Cross-promotion videos: ad events of the "QuillonAd" SDK, placed by the promoted app's name.
    void QuillonAdDisplayed(const std::string& AppName);
    void QuillonAdClicked(const std::string& AppName);

    static void Reflect(engine::TypeBuilder<SY_GameAnalytics>& type);
};

}  // namespace switchyard
