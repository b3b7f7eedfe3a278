#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "engine/ui/Text.h"

namespace switchyard {

class Switchyard;

// The ads debugger of testing builds: shows what the mediation core and its adapters report
// (each network started and ready, each format's ready flag and last load failure, the consent
// state) and lets a tester force every sandbox format to fill or not, or show a rewarded video.
// It only reads the core and the adapters; the force buttons go through the sandbox config, as
// the input script's sandbox-set does. The texts refresh while the window is open.
class AdsDebugPanel : public engine::Component {
public:
    // The window that Open and Close show and hide; its texts below.
    engine::Ref<engine::Object> Window;
    engine::Ref<engine::Text> NetworksText;
    engine::Ref<engine::Text> FormatsText;
    engine::Ref<engine::Text> ConsentText;
    engine::Ref<engine::Text> RewardsText;

    void Open();
    void Close();
    // Every format of both sandbox ad clients fills its next loads, or none does.
    void ForceFill();
    void ForceNoFill();
    // Through the game's ads facade, as a rewarded button of the game would.
    void ShowRewardedVideo();

    // The panel's lines for a core (none: the mediation has not been created yet).
    static std::string DescribeNetworks(const Switchyard* core);
    std::string DescribeFormats(const Switchyard* core) const;
    static std::string DescribeConsent(const Switchyard* core);
    int rewardsPaid() const { return m_rewardsPaid; }

    static void Reflect(engine::TypeBuilder<AdsDebugPanel>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    enum Format { kAppOpen, kInterstitial, kRewarded, kBanner, kMrec, kFormatCount };

    void WatchFailures();
    void SetFill(const char* value);
    void Refresh();

    // [seconds, real time] of each format's last load failure; negative: none yet.
    std::array<double, kFormatCount> m_lastFailure{-1, -1, -1, -1, -1};
    int m_rewardsPaid = 0;
    std::vector<engine::ScopedConnection> m_connections;
};

}  // namespace switchyard
