#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"

namespace switchyard {

// Tracking-authorisation step for platforms that need the system prompt. Shows the game's own
// pre-prompt, asks the system through the analytics client when its button is tapped, stores the
// answer under "app_tracking" so the question is asked once per installation, and reports it.
// The mediation core continues its start-up from OnAuthorizationRequestCompleted.
class SY_AppTracking : public engine::Component {
public:
    // Status [0: not determined, 1: authorised, 2: denied, 3: restricted].
    using OnAuthorizationRequestComplete = engine::Signal<int>;
    static constexpr const char* kTrackingKey = "app_tracking";
    // Game time runs this slow while the pre-prompt waits for its tap.
    static constexpr float kPromptTimeScale = 0.001f;

    // Class-level, kept per runtime.
    static OnAuthorizationRequestComplete& OnAuthorizationRequestCompleted();
    // "QuillonGames/Switchyard/PrePopup/Prefabs/PrePopup (Landscape)" or "(Portrait)".
    static std::string PrePopupPath();

    // Runs the tracking step; called by the mediation core.
    void Initialize();

    // The system's four answers.
    void TrackingAuthorizationNotDetermined() { Report(0); }
    void TrackingAuthorizationAuthorized() { Report(1); }
    void TrackingAuthorizationDenied() { Report(2); }
    void TrackingAuthorizationRestricted() { Report(3); }

    static void Reflect(engine::TypeBuilder<SY_AppTracking>& type);

private:
    void ShowPrePopup();
    void AcceptAuthorize(engine::Ref<engine::Object> popup);
    void Report(int status);
};

}  // namespace switchyard
