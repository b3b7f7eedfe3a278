/*
 * Plays the consent client from the sandbox config. StartChoice posts a delayed load that ends in
 * a load error or in Loaded, which opens the form when the GDPR applies and no answer is stored. A
 * button click reaches Answer, which writes the preferences first and raises the notifications
 * from a posted call, so a handler that calls GetTCString already reads the new string.
 */
#include "sdk/cmp/SandboxChoiceCmp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk::cmp {
namespace {

// The size test comes first, so begin() + 2 stays inside the string. The unsigned char parameter
// keeps isalnum defined for bytes above 127.
bool IsPublisherCode(const std::string& code) {
    return code.size() == 15 && code.starts_with("p-") &&
           std::all_of(code.begin() + 2, code.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; });
}

// Fixed TCF strings of the two answers: the sandbox's vendor list never changes.
constexpr const char* kAcceptAll = "CQKsandboxAAAAGnAAAENBHCgAP_AAH_AAAAAAAAAAAAAAAA.YAAAAAAAAAAA";
constexpr const char* kRejectAll = "CQKsandboxAAAAGnAAAENBHCgAAAAAAAAAAAAAAAAAAAAAAA.YAAAAAAAAAAA";
constexpr int kPurposes = 11;
constexpr int kSandboxVendor = 755;

}  // namespace

std::string PingResult::ToString() const {
    return fmt::format("cmpLoaded: {}, gdprApplies: {}, cmpStatus: {}, displayStatus: {}",
                       cmpLoaded, gdprApplies, cmpStatus, displayStatus);
}

ChoiceCmp& ChoiceCmp::Get() {
    return Sandbox::Current().cmp();
}

void SandboxChoiceCmp::StartChoice(const std::string& publisherCode, bool) {
    // The flag is set before the outcome is known and is not reset, so a call after a load error
    // does nothing either.
    if (m_started) return;
    m_started = true;
    std::string error = m_sandbox.config().cmp.loadError;
    if (error.empty() && !IsPublisherCode(publisherCode)) error = "Invalid publisher code.";
    m_sandbox.Post(m_sandbox.config().cmp.latency, [this, error] {
        if (!error.empty()) return OnLoadError.Raise(error);
        Loaded();
    });
}

void SandboxChoiceCmp::Loaded() {
    const ConsentSandbox& config = m_sandbox.config().cmp;
    // Presence of the key is what counts: a stored rejection suppresses the form just as an
    // acceptance does.
    bool answered = m_sandbox.runtime().prefs().HasKey(kTCStringKey);
    bool show = config.gdprApplies && !answered;
    OnFormLoaded.Raise({true, config.gdprApplies, "loaded", show ? "visible" : "hidden"});
    if (config.ccpaApplies) OnCCPAConsent.Raise("1YNN");
    if (show) ShowForm();
}

void SandboxChoiceCmp::ForceDisplayUI() {
    ShowForm();
}

void SandboxChoiceCmp::ShowForm() {
    // One form at a time: ForceDisplayUI during a showing form neither stacks a second overlay nor
    // raises OnFormShown again.
    if (m_form) return;
    m_form = SandboxOverlay("Sandbox/ConsentForm", "SandboxConsentForm");
    m_form.OnClick("Panel/Accept", [this] { Answer(true); });
    m_form.OnClick("Panel/Reject", [this] { Answer(false); });
    m_sandbox.Post(0.0, [this] { OnFormShown.Raise(); });
}

void SandboxChoiceCmp::Answer(bool accept) {
    if (!m_form) return;
    m_form.Destroy();
    const ConsentSandbox& config = m_sandbox.config().cmp;
    TCData tc{accept ? kAcceptAll : kRejectAll, config.gdprApplies, {}, {{kSandboxVendor, accept}}};
    for (int purpose = 1; purpose <= kPurposes; ++purpose) tc.purposeConsents[purpose] = accept;
    engine::PlayerPrefs& prefs = m_sandbox.runtime().prefs();
    prefs.SetString(kTCStringKey, tc.tcString);
    prefs.SetInt(kGdprAppliesKey, config.gdprApplies ? 1 : 0);
    // Copied now, so the posted call reports the settings in force at the click.
    bool nonIab = config.nonIabConsent;
    bool additional = config.additionalConsent;
    bool ccpa = config.ccpaApplies;
    m_sandbox.Post(0.0, [this, tc, accept, nonIab, additional, ccpa] {
        OnIABVendorConsent.Raise(tc);
        if (nonIab) OnNonIABVendorConsent.Raise({tc.gdprApplies, {{1, accept}}});
        if (additional) OnAdditionalConsent.Raise({accept ? "2~2072.70~dv." : "2~~dv."});
        // The third character is the opt-out-of-sale flag, so rejecting turns N into Y.
        if (ccpa) OnCCPAConsent.Raise(accept ? "1YNN" : "1YYN");
    });
}

std::string SandboxChoiceCmp::GetTCString() const {
    return m_sandbox.runtime().prefs().GetString(kTCStringKey);
}

}  // namespace sdk::cmp
