#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"

namespace switchyard {

class SY_InMobiChoice;

// The mediation library's consent facade, added to the mediation object by the core, which
// subscribes its start-up to OnInitialized and waits: nothing network-related starts before
// consent is settled. The work is done by SY_InMobiChoice on the consent-management client.
class SY_PrivacyConsent : public engine::Component {
public:
    using OnInit = engine::Signal<>;
    // "ConsentState" [0: the flow has never completed on this device, 1: it has].
    static constexpr const char* kConsentStateKey = "ConsentState";

    // Raised once per run, when consent has been settled. Class-level, kept per runtime.
    static OnInit& OnInitialized();

    // Starts the consent flow; called once by the mediation core.
    void Initialize();
    // Shows the consent form again; nothing before Initialize.
    void ShowConsent();
    // The IAB TCF consent string; absent before Initialize.
    std::optional<std::string> GetTCFString() const;
    // Whether the GDPR applies to this player; false before Initialize.
    bool IsConsentRequired() const;

    static void Reflect(engine::TypeBuilder<SY_PrivacyConsent>& type);

private:
    void OnConsentInitialized();

    engine::Ref<SY_InMobiChoice> m_inMobiChoice;
    engine::ScopedConnection m_choiceSettled;
};

}  // namespace switchyard
