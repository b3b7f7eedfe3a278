#pragma once

#include "sdk/cmp/ChoiceCmp.h"
#include "sdk/sandbox/SandboxOverlay.h"

namespace sdk {
class Sandbox;
}

namespace sdk::cmp {

// The consent client of the sandbox. The region (GDPR, US privacy) and a load error come from the
// config; the form is an overlay whose Accept and Reject buttons give the player's answer, kept
// in the preference store under the standard TCF keys, so a later run finds it answered.
class SandboxChoiceCmp : public ChoiceCmp {
public:
    static constexpr const char* kTCStringKey = "IABTCF_TCString";
    static constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";

    explicit SandboxChoiceCmp(Sandbox& sandbox) : m_sandbox(sandbox) {}

    void StartChoice(const std::string& publisherCode, bool shouldDisplayIDFA) override;
    void ForceDisplayUI() override;
    std::string GetTCString() const override;

    bool started() const { return m_started; }
    bool formShowing() const { return static_cast<bool>(m_form); }

private:
    void Loaded();
    void ShowForm();
    void Answer(bool accept);

    Sandbox& m_sandbox;
    SandboxOverlay m_form;
    bool m_started = false;
};

}  // namespace sdk::cmp
