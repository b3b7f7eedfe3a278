/*
 * Puts one facade in front of the consent client's adapter. Initialize adds the adapter, listens
 * for its settled signal and starts it; that signal is then passed on through this class's own.
 * The other calls forward to the adapter through a reference and fall back to a neutral result
 * when it does not exist.
 */
#include "mediation/privacy/SY_PrivacyConsent.h"

#include <fmt/format.h>

#include "core/RuntimeLocal.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "mediation/privacy/SYLog.h"
#include "mediation/privacy/SY_InMobiChoice.h"

namespace switchyard {
namespace {

struct PrivacyConsentSignals {
    SY_PrivacyConsent::OnInit initialized;
};

}  // namespace

SY_PrivacyConsent::OnInit& SY_PrivacyConsent::OnInitialized() {
    return quillon::shared::RuntimeLocal<PrivacyConsentSignals>::Get().initialized;
}

void SY_PrivacyConsent::Initialize() {
    LogSY("Initializing Privacy consent form !");
    engine::PlayerPrefs& prefs = runtime().prefs();
    // Only a missing key is seeded: overwriting a stored 1 would make SY_InMobiChoice wait for a
    // new answer from a returning player in a GDPR region.
    if (!prefs.HasKey(kConsentStateKey)) prefs.SetInt(kConsentStateKey, 0);
    SY_InMobiChoice& choice = object().AddComponent<SY_InMobiChoice>();
    m_inMobiChoice = choice;
    // Connected before Init, since consent may settle while Init is still running.
    m_choiceSettled =
        engine::Connect(SY_InMobiChoice::OnInitialized(), [this] { OnConsentInitialized(); });
    choice.Init();
}

void SY_PrivacyConsent::OnConsentInitialized() {
    // Disconnects before raising, so this component passes the signal on once.
    m_choiceSettled.Disconnect();
    LogSY(fmt::format("Privacy consent has been initialized current status is: {}",
                      runtime().prefs().GetInt(kConsentStateKey)));
    OnInitialized().Raise();
}

void SY_PrivacyConsent::ShowConsent() {
    if (SY_InMobiChoice* choice = m_inMobiChoice.get()) choice->ForceShow();
}

std::optional<std::string> SY_PrivacyConsent::GetTCFString() const {
    if (SY_InMobiChoice* choice = m_inMobiChoice.get()) return choice->GetTCString();
    return std::nullopt;
}

bool SY_PrivacyConsent::IsConsentRequired() const {
    SY_InMobiChoice* choice = m_inMobiChoice.get();
    return choice && choice->IsConsentRequired();
}

void SY_PrivacyConsent::Reflect(engine::TypeBuilder<SY_PrivacyConsent>& type) {
    type.Name("SY_PrivacyConsent")
        .Method("Initialize", &SY_PrivacyConsent::Initialize)
        .Method("ShowConsent", &SY_PrivacyConsent::ShowConsent);
}

}  // namespace switchyard
