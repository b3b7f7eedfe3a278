/*
 * Turns the state of the mediation core and its adapters into text blocks, and writes fill
 * settings to the sandbox. Awake subscribes to the load failure and reward events, whose handlers
 * only update m_lastFailure and m_rewardsPaid. Refresh combines those records with the flags the
 * core reports at that moment, and Update repeats it while the window is active. The describing
 * methods accept a null core, so the panel also works before the mediation exists.
 */
#include "mediation/debug/AdsDebugPanel.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "mediation/AdsManager.h"
#include "mediation/Switchyard.h"
#include "mediation/networks/SY_AdMob.h"
#include "mediation/networks/SY_IronSource.h"
#include "mediation/privacy/SY_InMobiChoice.h"
#include "mediation/privacy/SY_PrivacyConsent.h"
#include "sdk/sandbox/Sandbox.h"

namespace switchyard {
namespace {

// The sandbox formats the force buttons set, both ad clients'.
constexpr const char* kSandboxFormats[] = {"gma.appOpen",
                                           "gma.banner",
                                           "gma.mrec",
                                           "gma.interstitial",
                                           "gma.rewarded",
                                           "levelplay.banner",
                                           "levelplay.interstitial",
                                           "levelplay.rewarded"};

constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// The callers pass an adapter pointer as `started`, so an adapter counts as started as soon as it
// exists, and as ready only once its isInitialized flag is set.
std::string NetworkLine(const char* name, bool started, bool ready) {
    return fmt::format("{}: started {}, ready {}", name, YesNo(started), YesNo(ready));
}

}  // namespace

void AdsDebugPanel::Awake() {
    WatchFailures();
    // The handler captures this, so the connection is kept in m_connections and lasts no longer
    // than the panel. Rewards are counted while the window is closed too.
    m_connections.push_back(
        engine::Connect(Switchyard::Events().OnRewardedVideoCompleteEvent, [this] {
            ++m_rewardsPaid;
            engine::Log::Info("Ads debug: rewards paid {}", m_rewardsPaid);
        }));
    Refresh();
}

// The core's failure lists are never emptied by its passes, unlike its app-open success list,
// so a connection made once keeps reporting.
void AdsDebugPanel::WatchFailures() {
    auto& events = Switchyard::Events();
    // Each signal is paired with its Format value, which is the index its failure time is stored
    // under. The order of the rows therefore doesn't matter, but the pairing does.
    const std::pair<engine::Signal<>*, Format> failures[] = {
        {&events.OnAppOpenLoadFailedEvent, kAppOpen},
        {&events.OnInterstitialAdLoadFailedEvent, kInterstitial},
        {&events.OnRewardedVideoLoadFailedEvent, kRewarded},
        {&events.OnBannerAdLoadFailedEvent, kBanner},
        {&events.OnMRECBannerAdLoadFailedEvent, kMrec}};
    // Plain copies: Clang cannot capture structured bindings yet.
    for (const auto& failure : failures) {
        Format format = failure.second;
        m_connections.push_back(engine::Connect(*failure.first, [this, format] {
            // A later failure overwrites the time and a successful load doesn't clear it, so a
            // format can be ready and still show an older error.
            m_lastFailure[format] = runtime().time().realtimeSinceStartup();
        }));
    }
}

void AdsDebugPanel::Update() {
    // A hidden window costs no text formatting; the event handlers go on recording meanwhile.
    if (Window && Window->activeSelf()) Refresh();
}

void AdsDebugPanel::Open() {
    if (Window) Window->SetActive(true);
    // Fills the texts at once, so the window doesn't open on the values from when it was last
    // closed.
    Refresh();
}

void AdsDebugPanel::Close() {
    if (Window) Window->SetActive(false);
}

void AdsDebugPanel::ForceFill() {
    SetFill("1");
}

void AdsDebugPanel::ForceNoFill() {
    SetFill("0");
}

// Builds one key per format, such as "gma.banner.fill", and sets each to the same value. The first
// key the sandbox rejects ends the loop with its error logged; formats set before it keep the new
// value.
void AdsDebugPanel::SetFill(const char* value) {
    std::string error;
    for (const char* format : kSandboxFormats)
        if (!sdk::Sandbox::Current().Set(fmt::format("{}.fill", format), value, error))
            return engine::Log::Error("Ads debug: {}", error);
    engine::Log::Info("Ads debug: every sandbox ad format now has fill {}", value);
}

void AdsDebugPanel::ShowRewardedVideo() {
    AdsManager::ShowRewardedVideo(kRewardedPlacement);
}

void AdsDebugPanel::Refresh() {
    const Switchyard* core = Switchyard::Instance();
    // Each text is optional, so a panel template may leave some of them out.
    if (NetworksText) NetworksText->SetText(DescribeNetworks(core));
    if (FormatsText) FormatsText->SetText(DescribeFormats(core));
    if (ConsentText) ConsentText->SetText(DescribeConsent(core));
    if (RewardsText) RewardsText->SetText(fmt::format("Rewards paid: {}", m_rewardsPaid));
}

std::string AdsDebugPanel::DescribeNetworks(const Switchyard* core) {
    if (!core) return "Mediation not created";
    const SY_AdMob* adMob = core->AdMob();
    const SY_IronSource* ironSource = core->IronSource();
    return fmt::format(
        "Mediation: ready {} ({} of {} networks)\n{}\n{}", YesNo(core->IsInitialized()),
        core->networkCounter(), core->maxNetworks(),
        NetworkLine("ADMOB", adMob, adMob && adMob->isInitialized),
        NetworkLine("MEDIATION", ironSource, ironSource && ironSource->isInitialized));
}

std::string AdsDebugPanel::DescribeFormats(const Switchyard* core) const {
    const SY_AdMob* adMob = core ? core->AdMob() : nullptr;
    const SY_IronSource* ironSource = core ? core->IronSource() : nullptr;
    // The entries must follow the order of the Format enum, because the loop below uses one index
    // for ready, names and m_lastFailure. App open and MREC ask AdMob alone; the other formats are
    // ready when either adapter has an ad.
    const bool ready[kFormatCount] = {
        adMob && adMob->IsAppOpenAvailable(),
        (adMob && adMob->IsInterstitialAvailable()) ||
            (ironSource && ironSource->IsInterstitialAvailable()),
        (adMob && adMob->IsRewardedAvailable()) ||
            (ironSource && ironSource->IsRewardedAvailable()),
        (adMob && adMob->IsBannerAvailable()) || (ironSource && ironSource->IsBannerAvailable()),
        adMob && adMob->IsMRECBannerAvailable()};
    constexpr const char* names[kFormatCount] = {"App open", "Interstitial", "Rewarded", "Banner",
                                                 "MREC"};
    std::string lines;
    for (int format = 0; format < kFormatCount; ++format) {
        // Negative means no failure so far. A failure at 12.34 seconds reads "no fill at 12.3 s".
        std::string failure = m_lastFailure[format] < 0
                                  ? "none"
                                  : fmt::format("no fill at {:.1f} s", m_lastFailure[format]);
        // The line break goes before every line except the first, so the text doesn't end in an
        // empty line.
        lines += fmt::format("{}{}: ready {}, last error {}", format ? "\n" : "", names[format],
                             YesNo(ready[format]), failure);
    }
    return lines;
}

std::string AdsDebugPanel::DescribeConsent(const Switchyard* core) {
    const SY_PrivacyConsent* privacy = core ? core->Privacy() : nullptr;
    if (!privacy) return "Consent: not started";
    // The choice component is looked up on the privacy component's own object; when it isn't
    // there, the line says settled no.
    const auto* choice = privacy->object().GetComponent<SY_InMobiChoice>();
    const engine::PlayerPrefs& prefs = privacy->runtime().prefs();
    // Asking HasKey first keeps a state that was never stored apart from any stored number.
    std::string state = prefs.HasKey(SY_PrivacyConsent::kConsentStateKey)
                            ? std::to_string(prefs.GetInt(SY_PrivacyConsent::kConsentStateKey))
                            : "unset";
    // Only the presence of the string is shown, not its content; a missing and an empty string
    // both read no.
    auto tcf = privacy->GetTCFString();
    return fmt::format("Consent: required {}, settled {}\nConsentState {}, TCF string {}",
                       YesNo(privacy->IsConsentRequired()), YesNo(choice && choice->IsSettled()),
                       state, YesNo(tcf && !tcf->empty()));
}

void AdsDebugPanel::Reflect(engine::TypeBuilder<AdsDebugPanel>& type) {
    type.Name("AdsDebugPanel")
        .Field("Window", &AdsDebugPanel::Window)
        .Field("NetworksText", &AdsDebugPanel::NetworksText)
        .Field("FormatsText", &AdsDebugPanel::FormatsText)
        .Field("ConsentText", &AdsDebugPanel::ConsentText)
        .Field("RewardsText", &AdsDebugPanel::RewardsText)
        .Method("Open", &AdsDebugPanel::Open)
        .Method("Close", &AdsDebugPanel::Close)
        .Method("ForceFill", &AdsDebugPanel::ForceFill)
        .Method("ForceNoFill", &AdsDebugPanel::ForceNoFill)
        .Method("ShowRewardedVideo", &AdsDebugPanel::ShowRewardedVideo);
}

}  // namespace switchyard
