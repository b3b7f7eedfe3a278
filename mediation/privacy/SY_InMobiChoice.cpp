/*
 * Drives the consent form and reduces its several notifications to one stored state and one
 * signal. Init connects the handlers and starts the client; each handler then records an answer,
 * settles consent, or does both. The preference is written before the signal is raised, so
 * listeners can read the new state. Settling happens once per component, while answers are
 * recorded every time, also after ForceShow.
 */
#include "mediation/privacy/SY_InMobiChoice.h"

#include "core/RuntimeLocal.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "mediation/SYSettings.h"
#include "mediation/Switchyard.h"
#include "mediation/privacy/SYLog.h"
#include "mediation/privacy/SY_PrivacyConsent.h"
#include "sdk/cmp/ChoiceCmp.h"

namespace switchyard {
namespace {

using quillon::shared::SharedUtils;

struct InMobiChoiceSignals {
    SY_InMobiChoice::OnInit initialized;
};

// The consent form took the player's attention: an app-open ad may follow again 2 s after it.
void ResumeBackgroundAdsAfterAnswer() {
    // Without a mediation core there is no pause to end, so nothing happens.
    if (Switchyard* core = Switchyard::Instance()) core->ResumeBackgroundAds();
}

}  // namespace

SY_InMobiChoice::OnInit& SY_InMobiChoice::OnInitialized() {
    return quillon::shared::RuntimeLocal<InMobiChoiceSignals>::Get().initialized;
}

void SY_InMobiChoice::Init() {
    // The handlers are connected before StartChoice, so a notification raised during the start is
    // not missed.
    SetupDelegates();
    LogSY("InMobi: Initializing consent form !");
    sdk::cmp::ChoiceCmp::Get().StartChoice(SYSettings::GetConsentPublisherCode(), false);
}

void SY_InMobiChoice::SetupDelegates() {
    sdk::cmp::ChoiceCmp& cmp = sdk::cmp::ChoiceCmp::Get();
    // Dropping the old connections first keeps a second Init from handling each notification
    // twice. The lambdas below capture a bare `this`, which holds because the connections are
    // members and end with the component.
    m_clientConnections.clear();
    m_clientConnections.push_back(engine::Connect(
        cmp.OnFormLoaded, [this](const sdk::cmp::PingResult& ping) { FormLoaded(ping); }));
    m_clientConnections.push_back(
        engine::Connect(cmp.OnLoadError, [this](const std::string& error) { LoadError(error); }));
    m_clientConnections.push_back(engine::Connect(cmp.OnFormShown, [this] { FormShown(); }));
    m_clientConnections.push_back(
        engine::Connect(cmp.OnAdditionalConsent,
                        [this](const sdk::cmp::ACData& data) { AdditionalConsent(data); }));
    m_clientConnections.push_back(engine::Connect(
        cmp.OnCCPAConsent, [this](const std::string& usPrivacy) { CCPAConsent(usPrivacy); }));
    m_clientConnections.push_back(engine::Connect(
        cmp.OnIABVendorConsent, [this](const sdk::cmp::TCData& data) { IABVendorConsent(data); }));
    m_clientConnections.push_back(
        engine::Connect(cmp.OnNonIABVendorConsent,
                        [this](const sdk::cmp::NonIABData& data) { NonIABVendorConsent(data); }));
}

void SY_InMobiChoice::FormLoaded(const sdk::cmp::PingResult& ping) {
    LogSY("InMobi: Consent from loaded | " + ping.ToString());
    // Stored before the early return below, so IsConsentRequired is already right while the
    // player's answer is awaited.
    m_isConsentRequired = ping.gdprApplies;
    engine::PlayerPrefs& prefs = runtime().prefs();
    // A first answer in a GDPR region comes later, through the vendor-consent notifications.
    if (ping.gdprApplies && prefs.GetInt(SY_PrivacyConsent::kConsentStateKey) != 1) return;
    // Reached when the GDPR does not apply, or when it applies and an earlier run stored 1. With
    // the GDPR and a stored 0 the method has already returned; without the GDPR a stored 0 becomes
    // 1 here and consent settles with no answer from the player.
    prefs.SetInt(SY_PrivacyConsent::kConsentStateKey, 1);
    OnConsentInitialized();
}

// Consent stays unsettled: mediation does not start in this run.
void SY_InMobiChoice::LoadError(const std::string& error) {
    LogSY("InMobi: Consent from failed to load. Error: " + error, SharedUtils::MessageTypes::Error);
    // Ends a pause begun by ForceShow, which would otherwise outlast a form that failed to load.
    // The stored state is left as it was.
    ResumeBackgroundAdsAfterAnswer();
}

void SY_InMobiChoice::FormShown() {
    LogSY("InMobi: Consent from shown.");
}

void SY_InMobiChoice::AdditionalConsent(const sdk::cmp::ACData&) {
    RecordAnswer();
    OnConsentInitialized();
    LogSY("InMobi: Consent form received additional consent.");
}

// The US privacy string alone does not settle consent.
void SY_InMobiChoice::CCPAConsent(const std::string&) {
    // The stored 1 outlives this run, so FormLoaded settles consent at once in the next one.
    RecordAnswer();
    LogSY("InMobi: Consent form received CCPA consent.");
}

void SY_InMobiChoice::IABVendorConsent(const sdk::cmp::TCData&) {
    RecordAnswer();
    OnConsentInitialized();
    LogSY("InMobi: Consent form received IAB Vendor consent.");
}

void SY_InMobiChoice::NonIABVendorConsent(const sdk::cmp::NonIABData&) {
    RecordAnswer();
    OnConsentInitialized();
    LogSY("InMobi: Consent form received Non-IAB Vendor consent.");
}

void SY_InMobiChoice::RecordAnswer() {
    runtime().prefs().SetInt(SY_PrivacyConsent::kConsentStateKey, 1);
    ResumeBackgroundAdsAfterAnswer();
}

void SY_InMobiChoice::OnConsentInitialized() {
    // One answer can arrive as several notifications, and ForceShow can bring more; only the first
    // to get here raises the signal. The flag is set before raising, so a listener that causes
    // another notification cannot raise it again.
    if (m_initialized) return;
    m_initialized = true;
    OnInitialized().Raise();
}

void SY_InMobiChoice::ForceShow() {
    // The pause begins before the form appears and is ended by RecordAnswer or LoadError.
    if (Switchyard* core = Switchyard::Instance()) core->PauseBackgroundAds();
    sdk::cmp::ChoiceCmp::Get().ForceDisplayUI();
}

std::string SY_InMobiChoice::GetTCString() const {
    return sdk::cmp::ChoiceCmp::Get().GetTCString();
}

void SY_InMobiChoice::Reflect(engine::TypeBuilder<SY_InMobiChoice>& type) {
    type.Name("SY_InMobiChoice")
        .Method("Init", &SY_InMobiChoice::Init)
        .Method("ForceShow", &SY_InMobiChoice::ForceShow);
}

}  // namespace switchyard
