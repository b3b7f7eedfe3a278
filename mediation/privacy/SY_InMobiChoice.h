#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"

namespace sdk::cmp {
struct PingResult;
struct TCData;
struct ACData;
struct NonIABData;
}  // namespace sdk::cmp

namespace switchyard {

// Adapter to the consent-management client, added by SY_PrivacyConsent. Starts the client with
// the publisher code of the settings (never logged), turns its notifications into the
// "ConsentState" preference and a single OnInitialized, and releases the mediation core's
// background-ad pause 2 s after each answer.
class SY_InMobiChoice : public engine::Component {
public:
    using OnInit = engine::Signal<>;

    // Raised once, the first time consent is settled in this run. Class-level, kept per runtime.
    static OnInit& OnInitialized();

    void Init();
    // Shows the form again; pauses the core's background ads until 2 s after the answer.
    void ForceShow();
    std::string GetTCString() const;

    bool IsConsentRequired() const { return m_isConsentRequired; }
    void SetIsConsentRequired(bool required) { m_isConsentRequired = required; }
    bool IsSettled() const { return m_initialized; }

    static void Reflect(engine::TypeBuilder<SY_InMobiChoice>& type);

private:
    void SetupDelegates();
    void OnConsentInitialized();

    void FormLoaded(const sdk::cmp::PingResult& ping);
    void LoadError(const std::string& error);
    void FormShown();
    void AdditionalConsent(const sdk::cmp::ACData& data);
    void CCPAConsent(const std::string& usPrivacy);
    void IABVendorConsent(const sdk::cmp::TCData& data);
    void NonIABVendorConsent(const sdk::cmp::NonIABData& data);
    // Writes "ConsentState" = 1 and schedules the end of the background-ad pause.
    void RecordAnswer();

    bool m_initialized = false;
    bool m_isConsentRequired = false;
    std::vector<engine::ScopedConnection> m_clientConnections;
};

}  // namespace switchyard
