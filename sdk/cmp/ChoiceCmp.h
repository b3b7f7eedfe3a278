#pragma once

#include <string>

#include "engine/signal/Signal.h"
#include "sdk/cmp/ChoiceTypes.h"

namespace sdk::cmp {

// The consent-management client: started with the publisher code of the game's account, it
// loads its form, tells whether the GDPR applies, shows the form where it must, and reports the
// player's answer through its notifications (main thread). The sandbox implements it.
class ChoiceCmp {
public:
    virtual ~ChoiceCmp() = default;

    // The client of this run.
    static ChoiceCmp& Get();

    engine::Signal<PingResult> OnFormLoaded;
    engine::Signal<std::string> OnLoadError;
    engine::Signal<> OnFormShown;
    engine::Signal<ACData> OnAdditionalConsent;
    engine::Signal<std::string> OnCCPAConsent;  // the US privacy string
    engine::Signal<TCData> OnIABVendorConsent;
    engine::Signal<NonIABData> OnNonIABVendorConsent;

    // `publisherCode`: "p-" and 13 letters, digits or hyphens.
    virtual void StartChoice(const std::string& publisherCode, bool shouldDisplayIDFA) = 0;
    // Shows the form whatever was answered before.
    virtual void ForceDisplayUI() = 0;
    // The TCF consent string of the last answer; empty before any.
    virtual std::string GetTCString() const = 0;
};

}  // namespace sdk::cmp
