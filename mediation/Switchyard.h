#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AdConfig.h"
#include "core/CampaignData.h"
#include "core/SingletonPersistent.h"
#include "engine/reflect/Reflect.h"

namespace switchyard {

// The mediation core: one persistent component (on the object "Switchyard" that the game
// manager creates), started by Initialize() once the project record has been fetched. Until
// every network has reported ready, IsInitialized() is false and the ads facade drops its calls.
// Networks, consent and the ad formats plug in behind these entry points; a format call made
// before start-up is refused with a warning.
class Switchyard : public quillon::shared::SingletonPersistent<Switchyard> {
public:
    static constexpr const char* kObjectName = "Switchyard";

    // Logs "Initializing Switchyard plugin !" and keeps the project record's lists (refreshed
    // on every call; either may be absent).
    void Initialize(std::optional<std::vector<quillon::shared::AdConfig>> config,
                    std::optional<std::vector<quillon::shared::CampaignData>> campaign);
    // Started and every network of the priority list ready.
    bool IsInitialized() const { return m_isInitiated && m_isInitialized; }

    // --- formats the facade forwards to ---------------------------------------------------------
    void ShowInterstitial(const std::string& placementName, int priorityIndex);
    bool IsRewardedVideoAvailable(int priorityIndex) const;
    void ShowRewardedVideo(const std::string& placementName, int priorityIndex);
    void ShowBanner(int priorityIndex);
    void HideBanner();
    void ShowMRECBanner(int priorityIndex);
    void HideMRECBanner();
    void ShowSpotlightAd();
    void HideSpotlightAd();

    // --- background ads (app-open on resume) -----------------------------------------------------
    void PauseBackgroundAds() { m_pauseBackgroundAds = true; }
    // Clears the pause after 2 seconds of real time.
    void ResumeBackgroundAds();
    bool AreBackgroundAdsPaused() const { return m_pauseBackgroundAds; }

    const std::optional<std::vector<quillon::shared::AdConfig>>& adConfigs() const {
        return m_adConfigs;
    }
    const std::optional<std::vector<quillon::shared::CampaignData>>& campaignsData() const {
        return m_campaignsData;
    }

    static void Reflect(engine::TypeBuilder<Switchyard>& type);

private:
    engine::Routine ClearBackgroundPauseAfter(double realSeconds);
    void RefuseBeforeStartUp(const char* format) const;

    bool m_isInitiated = false;
    bool m_isInitialized = false;
    bool m_pauseBackgroundAds = false;
    std::optional<std::vector<quillon::shared::AdConfig>> m_adConfigs;
    std::optional<std::vector<quillon::shared::CampaignData>> m_campaignsData;
};

}  // namespace switchyard
