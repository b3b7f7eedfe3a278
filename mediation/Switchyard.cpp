#include "mediation/Switchyard.h"

#include <string>

#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/routine/Routine.h"

namespace switchyard {
namespace {

using quillon::shared::SharedUtils;

// Background ads stay paused this long after a resume, so an app-open ad does not follow
// straight on a closing interstitial [seconds, real time].
constexpr double kBackgroundResumeDelay = 2.0;

}  // namespace

void Switchyard::Initialize(std::optional<std::vector<quillon::shared::AdConfig>> config,
                            std::optional<std::vector<quillon::shared::CampaignData>> campaign) {
    SharedUtils::Log("Initializing Switchyard plugin !", SharedUtils::MessageSource::SY,
                     SharedUtils::MessageTypes::Info);
    m_adConfigs = std::move(config);
    m_campaignsData = std::move(campaign);
}

void Switchyard::RefuseBeforeStartUp(const char* format) const {
    SharedUtils::Log(std::string(format) + " refused: mediation has not finished starting !",
                     SharedUtils::MessageSource::SY, SharedUtils::MessageTypes::Warning);
}

void Switchyard::ShowInterstitial(const std::string& placementName, int) {
    RefuseBeforeStartUp(("Interstitial (" + placementName + ")").c_str());
}

bool Switchyard::IsRewardedVideoAvailable(int) const {
    return false;
}

void Switchyard::ShowRewardedVideo(const std::string& placementName, int) {
    RefuseBeforeStartUp(("Rewarded video (" + placementName + ")").c_str());
}

void Switchyard::ShowBanner(int) {
    RefuseBeforeStartUp("Banner");
}
void Switchyard::HideBanner() {}
void Switchyard::ShowMRECBanner(int) {
    RefuseBeforeStartUp("MREC banner");
}
void Switchyard::HideMRECBanner() {}
void Switchyard::ShowSpotlightAd() {
    RefuseBeforeStartUp("Spotlight ad");
}
void Switchyard::HideSpotlightAd() {}

void Switchyard::ResumeBackgroundAds() {
    StartRoutine(ClearBackgroundPauseAfter(kBackgroundResumeDelay));
}

engine::Routine Switchyard::ClearBackgroundPauseAfter(double realSeconds) {
    co_await engine::WaitRealtime(realSeconds);
    m_pauseBackgroundAds = false;
}

void Switchyard::Reflect(engine::TypeBuilder<Switchyard>& type) {
    type.Name("Switchyard");
}

}  // namespace switchyard
